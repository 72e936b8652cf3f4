#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
    app::CommandLine cl;
    std::string error = cl.Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!error.empty()) {
        std::fprintf(stderr, "quorvale: %s\n%s", error.c_str(), app::CommandLine::Usage());
        return 2;
    }
    if (cl.help) {
        std::fputs(app::CommandLine::Usage(), stdout);
        return 0;
    }
    if (!cl.headless) {
        std::fprintf(stderr,
                     "quorvale: this build has no window yet; playing headless instead "
                     "(see --help)\n");
    }
    return app::HeadlessRunner(cl).Run();
}
