#pragma once

/// Installs the program's own accessible interfaces, which screen readers see through AT-SPI:
/// the main window as a frame; each drop-down list named by its label, with the picked entry
/// as its value and text; the reading area, whose words are Thai words as libthai splits them.
/// Call once the application object exists; later calls do nothing.
void InstallAccessibleInterfaces();
