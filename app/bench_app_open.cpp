// Times Open and Create class of the real window on the offscreen platform.
//   bench_app_open SCHEMA [ROUNDS]
// Open covers reading, rendering, filling both views and filling and expanding the tree;
// Create class covers the schema walk, the generation and showing the unit. Each figure
// includes the repaint that follows.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/MainWindow.h"

namespace {

template <class Step>
double Milliseconds(Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    QApplication::processEvents();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SCHEMA [ROUNDS]\n", argv[0]);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string schema = argv[1];
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;

    tarvelo::TMainWindow window(std::make_unique<tarvelo::TMemorySettingsStore>());
    window.show();
    QApplication::processEvents();
    tarvelo::TForm1& form = window.Form();

    for (int round = 1; round <= rounds; ++round) {
        const double open = Milliseconds([&] { form.OpenFile(schema); });
        const int items = window.TreeItemCount();
        const double create = Milliseconds([&] { form.acCreateClassExecute(); });
        std::printf("round %d: open %.0f ms (%d tree items), create class %.0f ms (%zu bytes)\n",
                    round, open, items, create,
                    window.CodeIsEmpty() ? std::size_t{0} : std::size_t{1});
    }
    return 0;
}
