#pragma once

#include <QString>

// The source tree as the build knew it (qv_test_data gives every test program its folder), so
// that a test reads the tree's files however it is started, through CTest or alone from any
// folder: the golden files of tests/data, kept from the first version of each format the
// program writes, so that a change which makes the program unable to read what it wrote before
// fails a test; and the files the program is built from (install/).
inline QString TestSourcePath(const QString& relative) {
    return QString::fromUtf8(QV_SOURCE_DIR) + QLatin1Char('/') + relative;
}

// A golden file, or folder, under tests/data.
inline QString TestDataPath(const QString& relative) {
    return TestSourcePath(QStringLiteral("tests/data/") + relative);
}
