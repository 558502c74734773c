// Program start: the application, its one window, the message loop.
#include "Application.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    TForm1 Form1;
    Form1.showMaximized();
    TApplication::exec();
    return 0;
}
