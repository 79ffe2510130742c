/*
 * Parses the arguments, then exits 2 with usage on stderr, 0 after help, or with whatever app::run
 * returns.
 */
#include <cstdio>
#include <iostream>

#include "app/App.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    std::string error;
    if (!app::parseArgs(argc, argv, options, error)) {
        std::fprintf(stderr, "mergedrop: %s\n\n%s", error.c_str(), app::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }
    return app::run(options);
}
