// Replays every file of a fuzz target's corpus folder through its entry point, in the ordinary
// build: an input that once crashed or misbehaved stays a test. The target aborts on a wrong
// result, so a clean pass is every input handled.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(argv[1], ec))
        if (e.is_regular_file()) inputs.push_back(e.path());
    if (ec || inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs in %s%s%s\n", argv[1], ec ? ": " : "", ec ? ec.message().c_str() : "");
        return 1;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "replay: cannot read %s\n", p.c_str());
            return 1;
        }
        std::printf("replay %s (%zu bytes)\n", p.filename().c_str(), bytes.size());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replay: %zu inputs of %s handled\n", inputs.size(), argv[1]);
    return 0;
}
