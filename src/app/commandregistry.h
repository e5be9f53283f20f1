#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;
struct Session;

// The main window's commands that open a window: which window, under which permission, and
// what the operation log says. Every window of the system is entered here, in
// commandregistry.cpp; a command without a window yet is shown disabled.
class CommandRegistry
{
public:
    enum class OpenAs {
        Child,       // MDI child, one per class, open-or-activate; the home panel hides
        Modal,       // modal dialog; logged after it closes
        BillEditor,  // modal, logged before it shows
    };
    static constexpr int NoPermission = -1;

    using WindowFactory = std::function<QWidget *(Session &session, QWidget *owner)>;

    struct Command
    {
        QString name;         // objectName of the button or menu item that runs it
        QString windowClass;  // class of the window it opens (one child per class)
        int permission;       // NoPermission, 0 for administrators only, or a permission number
        OpenAs openAs;
        QString logFunction;  // function text of the log row
        WindowFactory create; // empty while the window is not built
    };

    // Every command of the system.
    static const CommandRegistry &standard();

    const Command *find(const QString &name) const;
    QList<Command> commands() const { return m_commands; }
    // Gives a command its window; a test hands in a window of its own this way.
    void setWindow(const QString &name, const QString &windowClass, const WindowFactory &create);

private:
    QList<Command> m_commands;
};

// A factory for a window class constructed as Window(Session &, QWidget *owner).
template<typename Window>
CommandRegistry::WindowFactory WindowOf()
{
    return [](Session &session, QWidget *owner) -> QWidget * { return new Window(session, owner); };
}
