// SPDX-License-Identifier: MIT
// StandardErrorCapture: while it lives, what the process writes to standard
// error goes to a temporary file instead, for a test to read back.
#pragma once

#include <QStringList>
#include <QTemporaryFile>

class StandardErrorCapture
{
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture &) = delete;
    StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;

    // The lines written so far that start with prefix, without newlines.
    QStringList lines(const QString &prefix) const;

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};
