#pragma once
// Diagnostic entries written as an HTML page, one table per entry, styled by "./debugstyle.css" through a CSS
// class named after the entry's level. A lazily made single instance reached through Instance(); Write rewrites
// the whole file from every entry held.
#include "core/DebugLogEntry.h"

#include <ctime>
#include <string>
#include <vector>

namespace tessel {

class DebugLog {
public:
    static DebugLog* Instance();
    static void Destroy();

    // Names the file and resets the entry being filled; always 0. Nothing is written yet.
    int Open(const char* fileName);
    void AddEntry(const char* file, const char* function, int line, int category, int level,
                  std::string description);
    // Truncates and writes the file; a file that cannot be opened is skipped silently.
    void Write();

    static std::string CategoryName(int code);
    static std::string LevelName(int level);
    // The local time as "Tuesday - March 7, 2006 @ 3:05p.m.".
    static std::string Timestamp();
    static std::string FormatTimestamp(const std::tm& local);
    // Tests fix the clock; null restores the system's local time.
    using LocalTimeSource = std::tm (*)();
    static void SetLocalTimeSource(LocalTimeSource source);

    const std::vector<DebugLogEntry>& Entries() const { return m_entries; }
    const std::string& FileName() const { return m_fileName; }

private:
    DebugLog() = default;
    void ResetCurrent() { m_current = DebugLogEntry{}; }
    std::string Row(const DebugLogEntry& entry, const char* label, const std::string& value) const;

    DebugLogEntry m_current;
    std::vector<DebugLogEntry> m_entries;
    std::string m_fileName;
    std::string m_head, m_foot, m_tableOpen, m_tableClose;
};

}  // namespace tessel
