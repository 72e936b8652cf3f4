// The number texts: the currency value's parse and its stored and shown forms, and the float
// text of the record store. Whatever the text, parsing either refuses it or gives a value whose
// stored form reads back as the same value, and every display form of any float is defined.
#include <cmath>
#include <cstring>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "numbers/FloatInfinityNumber.h"
#include "numbers/ListInfinityNumber.h"
#include "numbers/NumberText.h"
#include "persistence/RecordStore.h"

namespace {

bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void CheckValue(float v) {
    // Stored form -> value: NaN has a text but is refused on reading.
    const std::string raw = Util::NumberText::General(v);
    float back = 0;
    const bool read = Util::NumberText::TryParse(raw, back);
    if (std::isnan(v)) {
        FUZZ_CHECK(!read, raw);
    } else {
        FUZZ_CHECK(read && back == v, raw);
    }
    // Infinities are left out: whether the coin value takes them is its own rule.
    const Util::FloatInfinityNumber number(v);
    if (std::isfinite(v)) FUZZ_CHECK(number.ToStringRaw() == raw);

    // The record store's own float text.
    const std::string stored = RecordStore::FloatText(v);
    float storedBack = 0;
    FUZZ_CHECK(RecordStore::TryParseFloat(stored, storedBack) && Same(storedBack, v), stored);

    // The display forms never fail and never show a NaN.
    const std::string shown = number.ToString();
    FUZZ_CHECK(!shown.empty());
    FUZZ_CHECK(shown.find("NaN") == std::string::npos, shown);
    const auto [significant, unit] = number.GetValueAndUnit();
    FUZZ_CHECK(!std::isnan(significant));
    FUZZ_CHECK(!number.ToCounterText().empty());
    (void)Util::FloatInfinityNumber::ToCounterText(v, unit);

    // Whole amounts the float holds exactly split into exactly their decimal digits.
    if (std::isfinite(v) && v >= 0 && v < 16777216.0f && std::trunc(v) == v) {
        const Util::ListInfinityNumber digits(v);
        FUZZ_CHECK(digits.ToStringRaw() == std::to_string(static_cast<int64_t>(v)), digits.ToStringRaw());
    }
}

}  // namespace

QUORVALE_FUZZ_TARGET(NumberText) {
    fuzz::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);

    float parsed = 123.0f;
    if (Util::NumberText::TryParse(text, parsed)) {
        FUZZ_CHECK(!std::isnan(parsed));
        // parse -> format -> parse gives the same value.
        float again = 0;
        const std::string raw = Util::NumberText::General(parsed);
        FUZZ_CHECK(Util::NumberText::TryParse(raw, again) && again == parsed, raw);
        if (std::isfinite(parsed)) FUZZ_CHECK(Util::FloatInfinityNumber(text).Value == parsed);
        CheckValue(parsed);
    } else {
        FUZZ_CHECK(parsed == 123.0f, "a refused text changed the value");
        FUZZ_CHECK(Util::FloatInfinityNumber(text).Value == 0.0f);
    }

    // The same bytes as a float's bits: every float, NaNs and infinities included.
    if (size >= 4) {
        float bits = 0;
        std::memcpy(&bits, data, 4);
        CheckValue(bits);
    }

    // The digit list read from any text has a defined display.
    if (size <= 4096) {
        const Util::ListInfinityNumber list{std::string_view(text)};
        (void)list.ToString();
        (void)list.ToStringRaw();
        (void)list.GetValueAndUnit();
    }
    return 0;
}
