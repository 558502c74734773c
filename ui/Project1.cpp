// Program start: the application, its one window, the message loop.
#include "ui/Application.h"
#include "ui/Unit1.h"

int main(int argc, char** argv) {
    TDisplayGuard guard;
    TApplication application(argc, argv);
    guard.Release();
    TForm1 Form1;
    Form1.showMaximized();
    TApplication::exec();
    return 0;
}
