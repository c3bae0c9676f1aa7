/*
 * Checks that a record built by alias::make gives its paths back through alias::read, and that
 * both refuse what they cannot handle. Each test fills a target, makes a record and reads it,
 * whole or damaged.
 */
#include "platform/alias.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace pinloft;

TEST(Alias, RecordKeepsBothPathsAndCutsLongNames)
{
    alias::Target target;
    target.volumeName = "root";
    target.name = QByteArray(100, 'n');
    target.colonPath = "root:home:" + target.name;
    target.posixPath = "/home/" + target.name;
    const auto record = alias::make(target);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(qFromBigEndian<quint16>(record->constData() + 4), record->size());
    // The name of 100 bytes is cut in its own field only; both paths keep it whole.
    EXPECT_EQ(uchar(record->at(50)), alias::kMaxNameBytes);
    const auto paths = alias::read(*record);
    ASSERT_TRUE(paths.has_value());
    EXPECT_EQ(paths->colonPath, target.colonPath);
    EXPECT_EQ(paths->posixPath, target.posixPath);
    EXPECT_EQ(paths->mountPoint, "/");

    // The record's size is stored in 16 bits, at most 65535, so a path of 70000 bytes cannot fit.
    target.posixPath = QByteArray(70000, 'x');
    EXPECT_FALSE(alias::make(target).has_value());
}

TEST(Alias, BrokenRecordsAreRefused)
{
    alias::Target target;
    target.colonPath = "root:a";
    target.posixPath = "/a";
    const QByteArray record = *alias::make(target);
    EXPECT_FALSE(alias::read(record.left(149)).has_value());
    QByteArray otherVersion = record;
    otherVersion[7] = 3;
    EXPECT_FALSE(alias::read(otherVersion).has_value());
    QByteArray overlong = record;
    overlong[150 + 2] = char(0x7F);  // the first tag claims more bytes than there are
    EXPECT_FALSE(alias::read(overlong).has_value());
}
