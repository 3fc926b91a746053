/*
 * Formats a ReportLine as one fixed-width line of "|"-separated fields and parses such lines back.
 * format() writes the verdict and parse() checks it. Both compare ratio and target only after
 * rounding each to hundredths, so a line read back gets the same verdict it was written with.
 */
#include "bench/support/ReportLine.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

namespace Bench {

namespace {

// The figure as the line writes it.
double hundredths(double value)
{
    // 1.874 gives 1.87 and 1.876 gives 1.88.
    return std::round(value * 100) / 100;
}

std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> fields(const std::string &line)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, '|'))
        parts.push_back(trimmed(part));
    return parts;
}

// "<label> <number> [unit]": the number and the unit, when the label matches.
bool readField(const std::string &field, const std::string &label, double &value, std::string *unit)
{
    std::istringstream in(field);
    std::string word, rest;
    if (!(in >> word) || word != label || !(in >> value))
        return false;
    in >> rest;
    // With unit, a word must follow the number ("ours 77.90 ms"); without it, nothing may follow
    // ("ratio 1.87"). Any further word rejects the field either way.
    if (unit)
        *unit = rest;
    else if (!rest.empty())
        return false;
    std::string extra;
    return !(in >> extra) && (!unit || !rest.empty());
}

} // namespace

double ReportLine::ratio() const
{
    // A zero or negative baseline gives a ratio of 0 instead of a division by it.
    return baseline > 0 ? ours / baseline : 0;
}

bool ReportLine::within() const
{
    return !target || hundredths(ratio()) <= hundredths(*target);
}

std::string ReportLine::format() const
{
    char text[512];
    std::snprintf(text, sizeof text, "%-58s | ours %9.2f %-3s | baseline %9.2f %-3s | ratio %5.2f", name.c_str(),
                  ours, unit.c_str(), baseline, unit.c_str(), ratio());
    const std::string line = text;
    if (!target)
        return line;
    std::snprintf(text, sizeof text, " | target %5.2f | %s", *target, within() ? "within" : "OVER");
    return line + text;
}

std::optional<ReportLine> ReportLine::parse(const std::string &line)
{
    const std::vector<std::string> parts = fields(line);
    // Four fields for an information line, six with target and verdict; the name field must not be
    // empty.
    if ((parts.size() != 4 && parts.size() != 6) || parts[0].empty())
        return std::nullopt;
    ReportLine read;
    read.name = parts[0];
    std::string baselineUnit;
    double ratio = 0;
    if (!readField(parts[1], "ours", read.ours, &read.unit)
        || !readField(parts[2], "baseline", read.baseline, &baselineUnit) || baselineUnit != read.unit
        || !readField(parts[3], "ratio", ratio, nullptr))
        return std::nullopt;
    if (parts.size() == 4)
        return read;
    double target = 0;
    if (!readField(parts[4], "target", target, nullptr))
        return std::nullopt;
    read.target = target;
    // The verdict is recomputed from the ratio and target as read from the line, and the last
    // field must be that exact word.
    const bool within = hundredths(ratio) <= hundredths(target);
    if (parts[5] != (within ? "within" : "OVER"))
        return std::nullopt;
    return read;
}

} // namespace Bench
