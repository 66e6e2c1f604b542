#include "tapplication.h"
#include "u_frmMain.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt's default platform aborts with a core dump; say it plainly.
bool DisplayAvailable()
{
    const auto set = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char *argv[])
{
    if (!DisplayAvailable()) {
        std::fputs("series-section: no display (DISPLAY is not set); run it in a desktop session "
                   "or under xvfb-run\n",
                   stderr);
        return EXIT_FAILURE;
    }
    TApplication app(argc, argv);
    TfrmMain frmMain;
    frmMain.show();
    return app.exec();
}
