// The frame every passage keeps so that a reading of 45 holds together as one horoscope: no
// undated present, one planet per reader, colours only where they are the reader's own, short
// single paragraphs, stock advice in one group only, and the tradition a Thai reader expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SourcePassages.h"
#include "core/CodePage874.h"

namespace tolvenqui {
namespace {

// The sources, read once for the whole test program.
const std::map<std::string, std::vector<std::string>>& Sources() {
    static const auto sources = SourcePassages();
    return sources;
}

// A passage's paragraph with its spaces dropped, as UTF-8, so that a word is found however the
// clauses around it are spaced.
std::string Unspaced(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Longer words that hold a marker of the frame but say something else.
const std::vector<std::u32string>& LongerWords() {
    static const std::vector<std::u32string> words = [] {
        std::vector<std::u32string> decoded;
        for (const char* word : {"ช้าง", "เช้า", "กตเวที", "อาจง", "จงรัก", "จงใจ", "จงอาง"}) {
            decoded.push_back(*DecodeUtf8(word));
        }
        return decoded;
    }();
    return words;
}

bool IsMarkAfterLetter(char32_t c) {
    return c == U'\u0E31' || (c >= U'\u0E34' && c <= U'\u0E3A') ||
           (c >= U'\u0E47' && c <= U'\u0E4E');
}

bool IsLeadingVowel(char32_t c) { return c >= U'\u0E40' && c <= U'\u0E44'; }

// Whether `text` holds `word` as a word of its own: a leading vowel before it or a mark after
// it would make it part of another syllable ("ครู" is not in "สักครู่", "ช้า" not in "เช้า"),
// and it is no part of one of the LongerWords ("ช้าง", "กตเวที").
bool HoldsWord(const std::string& text, const std::string& word) {
    const std::u32string haystack = *DecodeUtf8(text);
    const std::u32string needle = *DecodeUtf8(word);
    for (std::size_t at = haystack.find(needle); at != std::u32string::npos;
         at = haystack.find(needle, at + 1)) {
        const std::size_t next = at + needle.size();
        const bool joined = (next < haystack.size() && IsMarkAfterLetter(haystack[next])) ||
                            (at > 0 && IsLeadingVowel(haystack[at - 1]));
        const bool inLonger = std::ranges::any_of(LongerWords(), [&](const std::u32string& longer) {
            const std::size_t offset = longer.find(needle);
            return offset != std::u32string::npos && at >= offset &&
                   haystack.compare(at - offset, longer.size(), longer) == 0;
        });
        if (!joined && !inLonger) {
            return true;
        }
    }
    return false;
}

struct TFrameFinding {
    std::string passage;
    std::string word;
};

// Every passage outside `exempt` groups whose paragraph holds one of `words` (see HoldsWord).
std::vector<TFrameFinding> PassagesSaying(const std::vector<std::string>& words,
                                          const std::set<std::string>& exempt) {
    std::vector<TFrameFinding> findings;
    for (const auto& [name, lines] : Sources()) {
        if (exempt.contains(GroupOf(name))) {
            continue;
        }
        for (std::size_t line = 1; line < lines.size(); ++line) {
            const std::string text = Unspaced(lines[line]);
            for (const std::string& word : words) {
                if (HoldsWord(text, word)) {
                    findings.push_back({name, word});
                }
            }
        }
    }
    return findings;
}

std::string Describe(const std::vector<TFrameFinding>& findings) {
    std::string text;
    for (const TFrameFinding& finding : findings) {
        text += finding.passage + ": " + finding.word + "\n";
    }
    return text;
}

const std::set<std::string> kDayBaseAndCounsel = {"day0", "m"};

struct TFrameRule {
    const char* what;
    std::vector<std::string> words;
    std::set<std::string> exempt;
};

// What a passage may not say, and where alone it may. A reading is made from a birth date and
// has no date of its own; the day base and the day counsel are the reader's own, so only they
// name the reader's planet or colours; no passage speaks about the program.
const std::vector<TFrameRule>& FrameRules() {
    static const std::vector<TFrameRule> rules = {
        {"an undated present",
         {"ช่วงนี้", "ระยะนี้", "ปีนี้", "ขณะนี้", "ตอนนี้", "เวลานี้", "เดือนนี้", "สัปดาห์นี้"},
         {}},
        {"a planet",
         {"ดาวอาทิตย์", "ดาวจันทร์", "ดาวอังคาร", "ดาวพุธ", "ดาวพฤหัส", "ดาวศุกร์", "ดาวเสาร์", "ดวงอาทิตย์",
          "ดวงจันทร์", "พระอาทิตย์", "พระจันทร์", "ราหู", "ดาวประจำ", "ดาวเคราะห์", "ดวงดาว"},
         kDayBaseAndCounsel},
        {"a colour",
         {"สีแดง",   "สีเหลือง", "สีชมพู",    "สีเขียว", "สีฟ้า",  "สีน้ำเงิน", "สีม่วง",
          "สีส้ม",    "สีแสด",   "สีดำ",     "สีขาว",  "สีเทา", "สีทอง",   "สีเงิน",
          "สีน้ำตาล", "สีครีม",   "สีบานเย็น", "สีนวล",  "แดง",  "เขียว",   "ชมพู"},
         {"m"}},
        // Pace is temperament: a passage that says things come fast or slow to the reader
        // speaks for the day base, and the seven planets that colour the others would say
        // seven different things.
        {"a pace", {"ช้า", "เร็ว", "ฉับไว", "ว่องไว", "ใจร้อน", "ใจเย็น"}, {"day0"}},
        {"the program itself", {"กลุ่มวัน", "กลุ่มเดือน", "กลุ่มปี", "คำทำนายนี้", "ดาวที่โยง", "ตอนนี้ของ"}, {}},
        // "Those born on this day" reads as "those born today".
        {"a day that reads as today", {"เกิดวันนี้"}, {}},
        {"a weekday, month or animal year",
         {"วันอาทิตย์", "วันจันทร์",   "วันอังคาร", "วันพุธ",    "วันพฤหัส", "วันศุกร์",   "วันเสาร์", "มกราคม",
          "กุมภาพันธ์", "มีนาคม",    "เมษายน",  "พฤษภาคม", "มิถุนายน", "กรกฎาคม", "สิงหาคม", "กันยายน",
          "ตุลาคม",   "พฤศจิกายน", "ธันวาคม",  "ปีชวด",    "ปีฉลู",    "ปีขาล",    "ปีเถาะ",  "ปีมะโรง",
          "ปีมะเส็ง",  "ปีมะเมีย",   "ปีมะแม",   "ปีวอก",    "ปีระกา",  "ปีจอ",     "ปีกุน"},
         {"day0", "mo0", "yr0", "m"}},
    };
    return rules;
}

TEST(ReadingFrameTest, NoPassageSaysWhatItsPlaceForbids) {
    for (const TFrameRule& rule : FrameRules()) {
        const auto findings = PassagesSaying(rule.words, rule.exempt);
        EXPECT_TRUE(findings.empty()) << findings.size() << " passages name " << rule.what << ":\n"
                                      << Describe(findings);
    }
}

// A command reads as a self-help column; "จง" stays only where it is part of a word
// (LongerWords).
TEST(ReadingFrameTest, NoPassageCommands) {
    const auto findings = PassagesSaying({"จง"}, {});
    EXPECT_TRUE(findings.empty()) << Describe(findings);
}

// One paragraph, short: fewer claims make fewer clashes, and 45 of them make a reading of under
// twelve thousand characters.
TEST(ReadingFrameTest, EveryPassageIsOneShortParagraph) {
    constexpr std::size_t kShortest = 180;
    constexpr std::size_t kLongest = 250;
    // The day counsel carries the tradition of the reader's day, Wednesday's that of the
    // night-born too, in as many words as it needs.
    constexpr std::size_t kLongestCounsel = 280;
    for (const auto& [name, lines] : Sources()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(lines.size(), 2u) << "a heading line and one paragraph";
        const std::size_t length = DecodeUtf8(lines[1])->size();
        EXPECT_GE(length, kShortest);
        EXPECT_LE(length, GroupOf(name) == "m" ? kLongestCounsel : kLongest);
    }
}

struct TStockPiece {
    const char* what;
    std::vector<std::string> markers;
    std::string owner;
};

// Each piece of stock advice or imagery belongs to one group of the topic plan; every group
// meets every other in some reading, so a piece used twice would be read twice.
const std::vector<TStockPiece>& StockPieces() {
    static const std::vector<TStockPiece> pieces = {
        {"leave early", {"เผื่อเวลา", "ก่อนเวลา", "สิบห้านาที"}, "k3"},
        {"thank people", {"ขอบคุณ", "ขอบใจ"}, "mo4"},
        {"share out the tasks", {"แบ่งงาน", "แบ่งหน้าที่"}, "yr2"},
        {"write it down", {"จดไว้", "จดบันทึก", "บันทึกไว้", "ลายลักษณ์อักษร"}, "k5"},
        {"cool down first", {"นับหนึ่ง", "สงบสติอารมณ์", "หายใจลึก", "ให้อารมณ์เย็น"}, "t7"},
        {"small steady steps",
         {"ทีละก้าว", "ค่อยเป็นค่อยไป", "ทีละน้อย", "น้ำซึมบ่อทราย", "ออม", "เงินเก็บ", "วางแผน"},
         "mo2"},
        {"not rushed about money", {"อย่ารีบ", "เร่งให้"}, "k4"},
        {"call often", {"โทรหา", "โทรศัพท์", "โทรไป", "โทรถาม"}, "t2"},
        {"the temple", {"ไปวัด", "เข้าวัด", "ทำบุญ", "ใส่บาตร"}, "h"},
        {"the teacher", {"ครู", "อาจารย์"}, "day1"},
        {"prayer and meditation", {"สวดมนต์", "นั่งสมาธิ"}, "s"},
        {"fire", {"เปลวไฟ", "ไฟไหม้ฟาง", "กองไฟ"}, "day0"},
        {"flowing water", {"สายน้ำ", "น้ำขึ้นน้ำลง", "ลำธาร"}, "day0"},
        {"morning light and exercise", {"แสงเช้า", "ยามเช้า", "เช้าตรู่", "ออกกำลัง"}, "yr4"},
        {"planting", {"ปลูกต้น", "ต้นไม้"}, "b6"},
        {"listening to the end", {"ฟังให้จบ", "รับฟัง"}, "day2"},
        {"asking advice", {"ปรึกษา"}, "mo4"},
        {"reading carefully", {"อ่านให้ละเอียด", "อ่านทุก"}, "k5"},
        {"a door that opens", {"ประตู", "เปิดทาง"}, "mo1"},
        {"a stage and its prize", {"เวที", "รับรางวัล"}, "b4"},
        {"a car", {"รถยนต์", "รถคัน", "รถมือสอง", "ซ่อมรถ", "รถใหม่"}, "mo6"},
        {"the old folk's saying", {"คนโบราณ", "โบราณว่า", "คำโบราณ"}, "b7"},
        {"what is believed", {"เชื่อกันว่า"}, "b6"},
        {"what is held", {"ถือกันว่า", "คนไทย"}, "t6"},
        {"what the books say", {"ตำรา"}, "b5"},
        {"Thai lore", {"คติ"}, "yr0"},
        {"music", {"ดนตรี"}, "day5"},
        {"flowers", {"ดอกไม้"}, "h"},
        {"giving", {"บริจาค", "ให้ทาน", "สละทรัพย์"}, "h"},
        {"a post", {"ตำแหน่ง"}, "mo3"},
        {"a gift", {"ของขวัญ"}, "b1"},
        {"a meal together", {"มื้อ", "วงข้าว"}, "t6"},
        {"photographs", {"ภาพถ่าย", "รูปถ่าย", "ภาพหมู่"}, "t4"},
        {"neighbours", {"เพื่อนบ้าน"}, "mo1"},
        {"customers", {"ลูกค้า"}, "mo5"},
        {"shade", {"ร่มเย็น", "ร่มเงา", "ร่มโพธิ์"}, "yr6"},
        {"a parent still living", {"ยังอยู่"}, "t1"},
        {"the elder who settles a quarrel", {"ทุกฝ่ายนับถือ", "ทั้งคู่นับถือ", "คนกลาง"}, "t7"},
        // Worn out by the first libraries, or tics the review counted in every reading; no
        // group owns them.
        {"a pillar", {"เสาหลัก", "เสาเรือน", "เสาเข็ม"}, ""},
        {"worth more than its price", {"ของแพง", "ราคาแพง", "เกินราคา", "กว่าราคา"}, ""},
        {"the register of statistics", {"มีแนวโน้ม"}, ""},
        {"what lasts long after", {"ไปอีกนาน"}, ""},
        {"a blessing of a stage of life", {"คือพรของ"}, ""},
        {"beyond what was expected", {"เกินคาด", "กว่าที่คาด", "กว่าที่คิด"}, ""},
    };
    return pieces;
}

TEST(ReadingFrameTest, StockPiecesStayInTheirGroup) {
    for (const TStockPiece& piece : StockPieces()) {
        const auto findings = PassagesSaying(piece.markers, {piece.owner});
        EXPECT_TRUE(findings.empty())
            << findings.size() << " passages "
            << (piece.owner.empty() ? std::string("anywhere") : "outside " + piece.owner) << " use "
            << piece.what << ":\n"
            << Describe(findings);
    }
}

bool Says(const std::string& name, const std::string& words) {
    const std::vector<std::string>& lines = Sources().at(name);
    return std::ranges::any_of(lines.begin() + 1, lines.end(), [&](const std::string& line) {
        return HoldsWord(Unspaced(line), Unspaced(words));
    });
}

// The day counsel number c is read by readers born on the weekday of code c - 3: it names
// that day, its Buddha image and the opening of its chant, and no other weekday.
TEST(ReadingFrameTest, DayCounselsGiveTheirOwnDaysTradition) {
    struct TDay {
        const char* counsel;
        const char* weekday;
        const char* image;
        const char* chant;
    };
    const std::vector<TDay> days = {
        {"m4.zel", "วันอาทิตย์", "ปางถวายเนตร", "อุเทตะยัญจักขุมา"},
        {"m5.zel", "วันจันทร์", "ปางห้ามญาติ", "ยันทุนนิมิตตัง"},
        {"m6.zel", "วันอังคาร", "ปางไสยาสน์", "ยัสสานุภาวะโต"},
        {"m7.zel", "วันพุธ", "ปางอุ้มบาตร", "สัพพาสีวิสะชาตีนัง"},
        {"m1.zel", "วันพฤหัสบดี", "ปางสมาธิ", "ปูเรนตัมโพธิสัมภาเร"},
        {"m2.zel", "วันศุกร์", "ปางรำพึง", "อัตถิโลเกสีละคุโณ"},
        {"m3.zel", "วันเสาร์", "ปางนาคปรก", "ยะโตหังภะคินิ"},
    };
    for (const TDay& day : days) {
        SCOPED_TRACE(day.counsel);
        EXPECT_TRUE(Says(day.counsel, day.weekday));
        EXPECT_TRUE(Says(day.counsel, day.image));
        EXPECT_TRUE(Says(day.counsel, day.chant));
        for (const TDay& other : days) {
            EXPECT_TRUE(other.weekday == day.weekday || !Says(day.counsel, other.weekday))
                << "names " << other.weekday;
        }
    }
    // A reader born on Wednesday after dusk has an image of their own.
    EXPECT_TRUE(Says("m7.zel", "กลางคืน"));
    EXPECT_TRUE(Says("m7.zel", "ปางป่าเลไลยก์"));
}

// Every animal of a year code has its own relic, and each base names those of all its animals.
TEST(ReadingFrameTest, YearBasesNameTheRelicOfEachOfTheirAnimals) {
    const std::map<std::string, std::vector<std::string>> relics = {
        {"yr1.zel", {"พระธาตุศรีจอมทอง", "พระธาตุดอยสุเทพ"}},
        {"yr2.zel", {"พระธาตุลำปางหลวง", "พระธาตุพนม"}},
        {"yr3.zel", {"พระธาตุช่อแฮ", "พระธาตุหริภุญชัย"}},
        {"yr4.zel", {"พระธาตุแช่แห้ง", "พระเกศแก้วจุฬามณี"}},
        {"yr5.zel", {"พระพุทธสิหิงค์", "พระธาตุดอยตุง"}},
        {"yr6.zel", {"พุทธคยา"}},
        {"yr7.zel", {"ชเวดากอง"}},
    };
    for (const auto& [base, names] : relics) {
        for (const std::string& relic : names) {
            EXPECT_TRUE(Says(base, relic)) << base << " lacks " << relic;
        }
    }
}

}  // namespace
}  // namespace tolvenqui
