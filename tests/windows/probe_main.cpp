// orvane-probe: prints "orvane-probe 32-bit" or "orvane-probe 64-bit" and exits with 0. Built
// beside each Windows orvane.exe; whether it runs under Wine tells whether this machine can run
// that build's programs at all (a 32-bit one needs a kernel that executes 32-bit code and a
// 32-bit Wine).
#include <cstdio>

int main() {
    std::printf("orvane-probe %d-bit\n", static_cast<int>(sizeof(void*) * 8));
    return 0;
}
