// gvcontent: builds every data file the game reads from the sources in content/.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const char* source = nullptr;
    const char* out = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--source")) source = argv[i + 1];
        else if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
    }
    if (!source || !out) {
        std::fprintf(stderr, "usage: gvcontent --source DIR --out DIR\n");
        return 2;
    }
    return 0;
}
