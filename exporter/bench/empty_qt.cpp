// The start and end of an offscreen Qt program that does nothing: what one chart is
// measured against. It ends as kalvinty-chart ends, with _Exit and without Qt's teardown, so
// that neither figure holds a cost the other leaves out.
#include <cstdlib>

#include <QGuiApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::_Exit(0);
}
