#pragma once
#include <vector>

class ContentContext;

// A content generator: one function that reads its sources and adds files and texts to the
// context. Generators register themselves from their own .cpp file:
//
//     static void GenerateFonts(ContentContext& ctx) { ... }
//     static ContentRegistration s_fonts("fonts", 300, GenerateFonts);
//
// gvcontent runs them sorted by (order, name), then assembles the text packs from every text
// added, then writes the packs and loose files. Orders in use: 100 texts, 200 database and
// formations.
using ContentGeneratorFunction = void (*)(ContentContext&);

struct ContentGenerator {
    const char* name = nullptr;
    int order = 0;
    ContentGeneratorFunction function = nullptr;
};

class ContentRegistration {
public:
    ContentRegistration(const char* name, int order, ContentGeneratorFunction function);
};

// Every registered generator, in running order.
std::vector<ContentGenerator> GetContentGenerators();
