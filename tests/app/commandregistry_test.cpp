#include "app/commandregistry.h"
#include "ui/session.h"
#include "core/systemparameters.h"
#include "testkit/testkit.h"
#include "ui/msg.h"

#include <QWidget>
#include <memory>

// The main window finds an open window by its class name: every command's factory must make a
// window of the class the command names, or each click would open another copy.
TEST(CommandRegistry, EveryFactoryMakesTheWindowItsCommandNames)
{
    const std::unique_ptr<TestDataFolder> folder = TestDataFolder::create(SqlDialect::SQLite);
    Session session{folder->db(), folder->appFolder(), {}, {}};
    LoadSystemParameters(folder->db(), folder->appFolder(), session.params);
    Msg::startScript();
    int built = 0;
    for (const CommandRegistry::Command &command : CommandRegistry::standard().commands()) {
        if (!command.create)
            continue;
        const std::unique_ptr<QWidget> window(command.create(session, nullptr));
        ASSERT_TRUE(window) << command.name.toStdString();
        EXPECT_EQ(QString::fromLatin1(window->metaObject()->className()), command.windowClass) << command.name.toStdString();
        ++built;
    }
    Msg::stopScript();
    EXPECT_GT(built, 0);
}
