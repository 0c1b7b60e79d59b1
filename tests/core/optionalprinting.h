#pragma once

// Lets QCOMPARE print the optional values that the core returns, so a failing row shows
// what came out instead of "<unknown>".
#include <QString>
#include <QTest>

#include <optional>

namespace QTest {

template<>
inline char *toString(const std::optional<int> &value)
{
    return qstrdup(value ? QByteArray::number(*value).constData() : "nothing");
}

template<>
inline char *toString(const std::optional<QString> &value)
{
    return value ? QTest::toString(*value) : qstrdup("nothing");
}

} // namespace QTest
