#pragma once

#include <QString>
#include <QTest>

// The golden files live in tests/data of the source tree: archives and expected outputs kept
// from the first version of each format the program writes, so that a change which makes the
// program unable to read what it wrote before fails a test. CTest gives every test the source
// folder (cmake/QvTesting.cmake).
inline QString TestDataPath(const QString& relative) {
    const QString source = qEnvironmentVariable("QV_SOURCE_DIR");
    if (source.isEmpty())
        qFatal("QV_SOURCE_DIR is not set: run the test through ctest");
    return source + QStringLiteral("/tests/data/") + relative;
}
