// TGameData, the block values and TStatusBlock: timers, "time.dat" and the report's lines.
#include "online/metrics_data.h"

#include "core/decimal.h"
#include "core/monotonic_time.h"
#include "core/platform.h"
#include "fs/regular_file.h"
#include "fs/xml.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

namespace CV50 {

namespace {

// Keeps named timers, the last state values and the running time, and formats them into
// comma-separated report lines. A record's values are read from the game data when they are
// collected, and the resulting texts are appended to the report as one line. Until a folder or
// output file is set the output path is empty and nothing is written. Running time is the saved
// total plus this session's, so the saved total has to be loaded before the sum covers earlier
// runs.
constexpr int kTimerPrefixLength = 13; // "elapsed-time" and one separator character

bool MetricsStartsWith(str const& text, std::string_view prefix)
{
    return text.view().starts_with(prefix);
}

// Cuts the prefix and its separator: "elapsed-time:level" gives "level". A name with nothing after
// the separator gives the empty timer name.
str MetricsTimerName(str const& name)
{
    return name.bytes() > kTimerPrefixLength ? str(name.view().substr(kTimerPrefixLength)) : str();
}

// A value as the report holds it: quotes doubled, and quoted unless it starts with a digit
// and holds no comma.
void MetricsAppendValue(std::string& line, str const& value)
{
    std::string text;
    for (char c : value.view()) {
        text += c;
        if (c == '"')
            text += '"';
    }
    // So 12 is appended as ,12 while 3,5 becomes ,"3,5" and an empty text becomes ,"" to keep its
    // column.
    const bool bare = !text.empty() && text[0] >= '0' && text[0] <= '9' && text.find(',') == std::string::npos;
    line += ',';
    line += bare ? text : '"' + text + '"';
}

} // namespace

// The session start is read through mClock, which works because mClock is declared first and
// members are initialised in declaration order.
TGameData::TGameData(TClock clock)
    : mClock(clock ? std::move(clock) : TClock([] { return qnMsSinceStart(); })), mSessionStart(mClock()),
      mFileName("/metrics.txt")
{
}

TGameData::~TGameData()
{
    WriteComputerSpecs();
}

void TGameData::LoadElapsedTime()
{
    std::FILE* file = OpenRegularStream(mTimePath.get_utf8(), "rb");
    if (!file)
        return;
    uint8_t bytes[4];
    // Lowest byte first, matching SaveElapsedTime: 60 EA 00 00 in hexadecimal reads as 60000 ms. A
    // missing or short file leaves the saved total as it was.
    if (std::fread(bytes, 1, 4, file) == 4)
        mSavedElapsed = unsigned(bytes[0]) | unsigned(bytes[1]) << 8 | unsigned(bytes[2]) << 16 | unsigned(bytes[3]) << 24;
    std::fclose(file);
}

void TGameData::SaveElapsedTime() const
{
    if (mTimePath.bytes() == 0)
        return;
    std::FILE* file = OpenRegularStream(mTimePath.get_utf8(), "wb");
    if (!file)
        return;
    const unsigned total = ElapsedTime();
    const uint8_t bytes[4] = {uint8_t(total), uint8_t(total >> 8), uint8_t(total >> 16), uint8_t(total >> 24)};
    std::fwrite(bytes, 1, 4, file);
    std::fclose(file);
}

// The output path is rebuilt here and in SetOutputFile, so a later change of either folder or file
// name keeps the other.
void TGameData::SetPath(str const& folder)
{
    mFolder = folder;
    mOutputPath = mFolder + mFileName;
    mTimePath = mFolder + str("/time.dat");
    TPlatform::SetConfig(str("collectspecs"), mFolder);
}

void TGameData::SetOutputFile(str const& name)
{
    mFileName = MetricsStartsWith(name, "/") ? name : str("/") + name;
    mOutputPath = mFolder + mFileName;
}

long long TGameData::TimerMs(str const& name) const
{
    auto found = mTimers.find(name);
    if (found == mTimers.end())
        return 0;
    // A running timer holds accumulated time minus its start, so adding the clock gives its time
    // so far: started at 1000 it holds -1000, and at 4000 it reads 3000.
    return found->second < 0 ? found->second + Now() : found->second;
}

str TGameData::GetTime(str const& name, str const& value) const
{
    if (!MetricsStartsWith(name, "elapsed-time"))
        return value;
    return str::getFormatted("%12d", int(TimerMs(MetricsTimerName(name))));
}

void TGameData::UpdateTime(str const& name, str const& value)
{
    const long long now = Now();
    if (MetricsStartsWith(name, "elapsed-time")) {
        const std::optional<double> ms =
            StoredNumber(value.view(), "game state " + std::string(name.view()), mNamedTimers);
        // The fraction is dropped and the value limited to the int range before the cast, so a
        // huge number cannot overflow it.
        if (ms)
            mTimers[MetricsTimerName(name)] = (long long)std::clamp(std::trunc(*ms), double(INT_MIN), double(INT_MAX));
        return;
    }
    // A name seen for the first time gets a timer at 0, so a first value of "0" leaves it stopped
    // with no time.
    long long& timer = mTimers[name];
    if (value == str("0")) {
        if (timer < 0)
            timer += now;
    } else if (MetricsStartsWith(value, "restart")) {
        // Unlike a resume, this drops the accumulated time. A timer stopped at 3000 and resumed at
        // clock 10000 holds -7000 and reads 5000 at 12000; restarted at 10000, it would read 2000
        // then.
        timer = -now;
    } else if (timer >= 0) {
        timer -= now;
    }
}

str TGameData::StateValue(str const& name) const
{
    auto found = mStates.find(name);
    return found == mStates.end() ? str() : found->second;
}

str TGameData::GetTimeStamp() const
{
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The C library counts months from 0 and years from 1900, hence the two additions. The commas
    // make date, time and elapsed seconds three separate columns.
    return str::getFormatted("%02d.%02d.%04d,%02d:%02d:%02d,%d", local.tm_mday, local.tm_mon + 1,
                             local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                             int(ElapsedTime() / 1000u));
}

void TGameData::Write(str const& name, std::vector<str> const& values) const
{
    if (mOutputPath.bytes() == 0)
        return;
    std::string line(name.view());
    line += ',';
    line += GetTimeStamp().view();
    for (str const& value : values)
        MetricsAppendValue(line, value);
    line += "\r\n";
    // Binary append mode keeps earlier lines and writes the line ending exactly as built.
    std::FILE* file = OpenRegularStream(mOutputPath.get_utf8(), "ab");
    if (!file)
        return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

void TGameData::WriteComputerSpecs()
{
    // The folder is passed on under "getspecs" before "specs" is read; keep this order.
    TPlatform::SetConfig(str("getspecs"), mFolder);
    const str specs = TPlatform::GetConfig(str("specs"), str());
    if (specs.bytes() == 0)
        return;
    TXmlDocument document;
    document.LoadText(specs.view());
    TiXmlElement* root = document.FirstChildElement();
    if (!root)
        return;
    std::vector<str> fields;
    std::vector<str> texts;
    for (TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        fields.push_back(str(child->Value()));
        // An element without text still adds an empty entry, so the line of texts stays aligned
        // with the line of field names.
        texts.push_back(str(child->GetText() ? child->GetText() : ""));
    }
    Write(str("ComputerSpecFields"), fields);
    Write(str("ComputerSpecs"), texts);
}

str TElapsedTimeValue::GetValue(TGameData const& data) const
{
    return str::getFormatted("%d", int(data.TimerMs(mName) / 1000));
}

// Values are appended in the order they were added, and anything already in out is kept.
void TStatusBlock::CollectGameStateValues(TGameData const& data, std::vector<str>& out) const
{
    for (auto const& value : mValues)
        out.push_back(value->GetValue(data));
}

} // namespace CV50
