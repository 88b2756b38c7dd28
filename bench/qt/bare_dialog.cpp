// The yardsticks of bench/startup.sh: a Qt dialog of Kalvinty's size that shows and waits,
// empty, or with one label (--label), which makes Qt load its font database as every dialog
// with text must. The preloaded first_paint_exit ends it after its first paint, as it ends
// Kalvinty.
#include <cstring>

#include <QApplication>
#include <QDialog>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.resize(835, 341);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        new QLabel(QStringLiteral("Data urodzenia"), &dialog);
    }
    return dialog.exec();
}
