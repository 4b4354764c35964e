/*
 * Collects the generators that units register during static initialisation and returns them in
 * running order.
 */
#include "content/ContentRegistry.h"

#include <algorithm>
#include <cstring>

namespace {

// Built on first use, so registrations from any unit's static initialisation find it.
std::vector<ContentGenerator>& Registry()
{
    static std::vector<ContentGenerator> generators;
    return generators;
}

} // namespace

ContentRegistration::ContentRegistration(const char* name, int order, ContentGeneratorFunction function)
{
    Registry().push_back({name, order, function});
}

std::vector<ContentGenerator> GetContentGenerators()
{
    // Sorts a copy, leaving the registry as it was.
    std::vector<ContentGenerator> sorted = Registry();
    std::sort(sorted.begin(), sorted.end(), [](const ContentGenerator& a, const ContentGenerator& b) {
        if (a.order != b.order)
            return a.order < b.order;
        // Names settle equal orders, since the order of static initialisation across units is not
        // fixed.
        return std::strcmp(a.name, b.name) < 0;
    });
    return sorted;
}
