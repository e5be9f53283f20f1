// Holds the single-instance guard of the key given as argument, as the program does, and says
// on stdout what happened: "first" (then "activated" for every newcomer), or "handed-over" /
// "no-answer" for a later copy.
#include "core/singleinstance.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    auto say = [](const char *text) {
        std::printf("%s\n", text);
        std::fflush(stdout);
    };
    if (!instance.claim()) {
        say(instance.handOver() ? "handed-over" : "no-answer");
        return 0;
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, [&] { say("activated"); });
    say("first");
    return app.exec();
}
