#include "gravelmarch/Game/ReportOnce.h"

#include <cstdio>
#include <set>

bool ReportOnce(const std::string& key, const std::string& message)
{
    // Never freed: reports may come from destructors that run at exit.
    static std::set<std::string>* reported = new std::set<std::string>();
    if (!reported->insert(key).second)
        return false;
    std::fprintf(stderr, "%s\n", message.c_str());
    return true;
}
