// SPDX-License-Identifier: MIT
// The fields of one CSV line as tilvano-count writes them, for the tests
// that read its rows back.
#pragma once

#include <QStringList>

// Quoted fields unquoted, their doubled quotes single.
QStringList csvFields(const QString &line);
