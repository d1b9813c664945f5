/*
 * Turns a fuzzer's bytes into an Input. Each of bytes 0 to 3 picks an entry of its own table by
 * its value modulo the table's size. Bytes 4 and 5 give the answer word, low byte first, and the
 * rest is the formula.
 */
#include "fuzz_input.h"

namespace fuzzing {

namespace {
const char* const kFunctions[] = {"Iif", "iIF", "Si", "", " Iif ", "F", "Wenn", "I f"};
const char* const kSeparators[] = {", ", ",", " ; ", ";", "", " ", "|", ";;", " , ", "(", "\""};
const char* const kMarkers[] = {" _", "", "_", "\r\n", " ", "&"};
const char* const kQuotes[] = {"\"", "'", "", "(", ",", "ab", "&", "#"};

template <size_t N> QString choose(const char* const (&options)[N], const QByteArray& data, int at)
{
    // A missing byte counts as 0, so an empty input takes each table's first entry.
    const auto byte = at < data.size() ? quint8(data[at]) : 0;
    return QString::fromUtf8(options[byte % N]);
}
} // namespace

Input Input::decode(const QByteArray& data)
{
    Input in;
    in.params = {choose(kFunctions, data, 0), choose(kSeparators, data, 1),
                 choose(kMarkers, data, 2), choose(kQuotes, data, 3)};
    // Bytes 0x05 then 0x80 give 0x8005.
    in.answers = quint16((data.size() > 4 ? quint8(data[4]) : 0) |
                         (data.size() > 5 ? quint8(data[5]) << 8 : 0));
    in.text = QString::fromUtf8(data.mid(6));
    return in;
}

} // namespace fuzzing
