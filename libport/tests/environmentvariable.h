// SPDX-License-Identifier: MIT
// EnvironmentVariable: sets an environment variable for one scope of a test
// and puts back what was there when the scope ends, failed check or not.
#pragma once

#include <QByteArray>
#include <QtGlobal>

class EnvironmentVariable
{
public:
    // Sets `name` to `value`, or unsets it when `value` is empty.
    EnvironmentVariable(const char *name, const QByteArray &value)
        : m_name(name), m_was(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_was);
        else
            qunsetenv(m_name);
    }
    EnvironmentVariable(const EnvironmentVariable &) = delete;
    EnvironmentVariable &operator=(const EnvironmentVariable &) = delete;

private:
    const char *m_name;
    QByteArray m_was;
    bool m_wasSet;
};
