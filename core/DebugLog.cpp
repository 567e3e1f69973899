/*
 * Gathers entries in memory and turns the whole list into one HTML page on request. AddEntry fills
 * a scratch entry with finished text, appends a copy and clears the scratch; Write then puts one
 * table per entry between the page's head and foot. Open has to come before Write, since it sets
 * both the file name and all the markup that Write joins.
 */
#include "core/DebugLog.h"

#include <cstdio>

namespace tessel {

namespace {

// Made by the first Instance() call and null again after Destroy, so a later Instance() starts an
// empty log, while pointers kept from before Destroy dangle.
DebugLog* g_instance = nullptr;
DebugLog::LocalTimeSource g_timeSource = nullptr;

std::tm SystemLocalTime()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

const char* const kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// The month names as the log has always spelt them.
const char* const kMonths[12] = {"January", "February", "March",     "Apri",     "May",      "June",
                                 "July",    "August",   "September", "October", "Novemvbr", "December"};

}  // namespace

DebugLog* DebugLog::Instance()
{
    if (g_instance == nullptr)
        g_instance = new DebugLog();
    return g_instance;
}

void DebugLog::Destroy()
{
    delete g_instance;
    g_instance = nullptr;
}

// A null name is stored as an empty string. Entries already held are kept, so opening another name
// and writing again puts them in the new file too.
int DebugLog::Open(const char* fileName)
{
    m_fileName = fileName ? fileName : "";
    m_head = "<html>\n<head>\n<link href=\"./debugstyle.css\" rel=\"stylesheet\" type=\"text/css\">\n</head>\n<body>\n";
    m_foot = "</body>\n</html>\n";
    m_tableOpen = "<table border=\"0\" cellpadding=\"0\" cellspacing=\"3\">\n";
    m_tableClose = "</table>\n";
    ResetCurrent();
    return 0;
}

void DebugLog::AddEntry(const char* file, const char* function, int line, int category, int level,
                        std::string description)
{
    m_current.line = line;
    m_current.file = file ? file : "";
    m_current.function = function ? function : "";
    // Codes become text here, so Write only joins strings, and the level name is ready to serve as
    // the CSS class in Row.
    m_current.category = CategoryName(category);
    m_current.level = LevelName(level);
    m_current.description = std::move(description);
    m_current.timestamp = Timestamp();
    m_entries.push_back(m_current);
    ResetCurrent();
}

std::string DebugLog::Row(const DebugLogEntry& entry, const char* label, const std::string& value) const
{
    return "<tr><td width=\"25%\" align=\"left\" class=\"" + entry.level + "\">" + label + "</td>" +
           "<td valign=\"top\" class=\"" + entry.level + "\">" + value + "</td></tr>\n";
}

void DebugLog::Write()
{
    std::FILE* out = std::fopen(m_fileName.c_str(), "w");
    if (out == nullptr)
        return;
    std::string text = m_head;
    for (const DebugLogEntry& e : m_entries) {
        text += m_tableOpen;
        text += Row(e, "Category", e.category);
        text += Row(e, "File Name", e.file);
        text += Row(e, "Function Name", e.function);
        text += Row(e, "Line Number", std::to_string(e.line));
        text += Row(e, "Description", e.description);
        text += Row(e, "Timestamp", e.timestamp);
        text += m_tableClose;
    }
    text += m_foot;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
}

// The code is matched whole, not bit by bit: 2 gives "Render", but 6 (2 and 4 together) falls to
// the default text.
std::string DebugLog::CategoryName(int code)
{
    switch (code) {
    case 0: return "None";
    case 2: return "Render";
    case 4: return "Interface";
    case 8: return "AI";
    case 16: return "Audio";
    case 32: return "Utilities";
    case 64: return "Input";
    default: return "Error Message Not Found!";
    }
}

std::string DebugLog::LevelName(int level)
{
    switch (level) {
    case 0: return "ErrorLevel1";
    case 1: return "ErrorLevel2";
    case 2: return "ErrorLevel3";
    default: return "Error None";
    }
}

std::string DebugLog::FormatTimestamp(const std::tm& local)
{
    int hour = local.tm_hour;
    // Hour 0 becomes 12, 12 stays 12 and 15 becomes 3.
    int hour12 = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
    // The second modulo brings a negative field into range: -1 % 7 is -1, plus 7 is 6, so the
    // index picks Saturday instead of reading before the array.
    const char* weekday = kWeekdays[(local.tm_wday % 7 + 7) % 7];
    const char* month = kMonths[(local.tm_mon % 12 + 12) % 12];
    char text[128];
    // The minutes are padded to two digits (5 prints as 05), and tm_year counts from 1900, so 106
    // prints as 2006.
    std::snprintf(text, sizeof text, "%s - %s %d, %d @ %d:%2.2d%s", weekday, month, local.tm_mday,
                  local.tm_year + 1900, hour12, local.tm_min, hour < 12 ? "a.m." : "p.m.");
    return text;
}

std::string DebugLog::Timestamp()
{
    return FormatTimestamp(g_timeSource ? g_timeSource() : SystemLocalTime());
}

void DebugLog::SetLocalTimeSource(LocalTimeSource source)
{
    g_timeSource = source;
}

}  // namespace tessel
