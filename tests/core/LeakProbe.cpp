// Leaks on purpose: the sanitizer build runs it to show that leaks are reported at all.
#include <cstdio>

namespace {

int* volatile lastBlock = nullptr;

[[gnu::noinline]] void LoseBlocks() {
    for (int i = 0; i < 8; ++i) {
        lastBlock = new int(i);
    }
    lastBlock = nullptr;
}

}  // namespace

int main() {
    LoseBlocks();
    std::puts("eight ints left behind");
    return 0;
}
