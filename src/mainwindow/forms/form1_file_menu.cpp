#include "mainwindow/forms/form1.h"

namespace tavri {

void Form1::ConnectFileMenu() {}

}  // namespace tavri
