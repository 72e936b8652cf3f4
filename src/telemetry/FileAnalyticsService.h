#pragma once
// The local analytics service: each event becomes one JSON line appended to a file,
//   {"name": "Event_StageStart", "params": [["IsWin", 0], ["Route", "StartGame"], ["Time", 1.5]]}
// with the parameters in order and their kinds kept (texts as strings, integers as integers,
// doubles always with a decimal point or an exponent, so a reader tells them from integers).
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "telemetry/AnalyticsService.h"

class FileAnalyticsService final : public AnalyticsService {
  public:
    explicit FileAnalyticsService(std::string path);
    ~FileAnalyticsService() override;
    FileAnalyticsService(const FileAnalyticsService&) = delete;
    FileAnalyticsService& operator=(const FileAnalyticsService&) = delete;

    // Available once the file is open for appending (its directory is made when missing).
    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { _collectionEnabled = enabled; }
    void SetUserProperty(const std::string& name, const std::string& value) override {}
    void SetUserId(const std::string& id) override { _userId = id; }
    void SetSessionTimeoutSeconds(int64_t seconds) override {}
    // Lines that cannot be written wait in memory and go out, in order, before the next line;
    // the first failure is logged once.
    void LogEvent(const std::string& name, const std::vector<LogParam>& params) override;
    std::string LastProblem() const override { return _problem; }

    const std::string& Path() const { return _path; }
    size_t PendingLines() const { return _pending.size(); }

    static std::string FormatLine(const std::string& name, const std::vector<LogParam>& params);

  private:
    static void FormatLineInto(std::string& line, const std::string& name,
                               const std::vector<LogParam>& params);
    bool WritePending();
    bool WriteLine(const std::string& line);

    std::string _path;
    std::FILE* _file = nullptr;
    std::deque<std::string> _pending;
    std::string _line;  // kept between events
    std::string _problem;
    std::string _userId;
    bool _collectionEnabled = false;
    bool _writeFailureReported = false;
};
