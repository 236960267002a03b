// SPDX-License-Identifier: MIT
// Reads ELF objects' dynamic sections with readelf -d and finds the library
// search paths (RPATH, RUNPATH) that would let the loader look in the current folder.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct DynamicSection
{
    QStringList needed; // DT_NEEDED sonames, in order
    QStringList searchPaths; // every DT_RPATH and DT_RUNPATH entry, empty ones included
};

// The dynamic section of the object at `path`; nothing when readelf fails.
std::optional<DynamicSection> readDynamicSection(const QString &path);

// Every ELF executable and shared object under `root`, symbolic links left out.
QStringList elfObjectsUnder(const QString &root);

// One line for each object under `root` that readelf cannot read or that has
// a search path entry that is empty or relative (the loader takes both from
// the current folder), and for each of `expected` that is not such an object.
// $ORIGIN entries are anchored to the object and pass.
QStringList searchPathFaults(const QString &root, const QStringList &expected);
