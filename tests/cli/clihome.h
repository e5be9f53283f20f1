#pragma once

#include "clirun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A data folder of its own with one delivery note (恒达建筑, 2026-12-01) saved by 系统管理员.
class CliHomeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(cli(at({"init"})).code, 0);
        const CliRun saved = cli(at({"bill", "save", "-"}), QString(),
                                 R"({"header": {"fcs": "恒达建筑", "fdate": "2026-12-01"}, "lines": [{"fxinghao": "铜球阀", "fqty": 3, "fprice": 2}]})");
        ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
    }
    QStringList at(const QStringList &args) const { return QStringList{"--home", home.path()} + args; }
    QTemporaryDir home;
};
