// Whole readings, as a reader meets them: every one of the 343 readings is checked for passages
// that repeat each other, by shared wording and by near-copied content, and for headings that
// come twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/CodePage874.h"
#include "core/ReadingPlan.h"
#include "support/BirthTriples.h"
#include "support/FileBytes.h"

namespace tolvenqui {
namespace {

namespace fs = std::filesystem;

// A passage as the reader sees it: its heading line and the text below it, with spaces
// dropped and names masked (see Normalise).
struct TPassage {
    std::u32string heading;
    std::u32string body;
};

// Stands where a name was, so that no run or trigram reaches across it.
constexpr char32_t kMask = U'|';

// Every reading names planets, weekdays, months and animals; a name shared by two passages is
// not a repetition, so a name cuts the text. A name counts with the word that makes it one
// ("ดาวพุธ", "วันพุธ", "ปีชวด"), as a reader hears it.
const std::vector<std::u32string>& MaskedNames() {
    static const std::vector<std::u32string> names = [] {
        std::vector<std::u32string> decoded;
        for (const char* prefix : {"ดาว", "ดวง", "วัน", "เดือน", "ปี"}) {
            for (const char* name : {"อาทิตย์", "จันทร์", "อังคาร", "พฤหัสบดี", "ศุกร์", "เสาร์"}) {
                decoded.push_back(*DecodeUtf8(std::string(prefix) + name));
            }
        }
        for (const char* name : {"ดาวพุธ", "วันพุธ"}) {
            decoded.push_back(*DecodeUtf8(name));
        }
        for (const char* name :
             {"พฤหัสบดี", "พฤหัส",    "อาทิตย์",    "จันทร์",   "อังคาร",   "พุธ",     "ศุกร์",     "เสาร์",
              "มกราคม", "กุมภาพันธ์", "มีนาคม",    "เมษายน", "พฤษภาคม", "มิถุนายน", "กรกฎาคม", "สิงหาคม",
              "กันยายน", "ตุลาคม",   "พฤศจิกายน", "ธันวาคม", "ชวด",     "ฉลู",     "ขาล",     "เถาะ",
              "มะโรง",  "มะเส็ง",   "มะเมีย",    "มะแม",   "วอก",     "ระกา",   "กุน"}) {
            decoded.push_back(*DecodeUtf8(name));
        }
        // Longest first, so that a name is never masked in part by a shorter one.
        std::ranges::sort(decoded,
                          [](const auto& a, const auto& b) { return a.size() > b.size(); });
        return decoded;
    }();
    return names;
}

std::u32string Unspaced(std::u32string text) {
    std::erase(text, U' ');
    return text;
}

std::u32string Normalise(std::u32string text) {
    text = Unspaced(std::move(text));
    // A run never reaches from one paragraph into the next.
    std::ranges::replace(text, U'\r', kMask);
    std::ranges::replace(text, U'\n', kMask);
    for (const std::u32string& name : MaskedNames()) {
        for (std::size_t at = text.find(name); at != std::u32string::npos;
             at = text.find(name, at + 1)) {
            text.replace(at, name.size(), 1, kMask);
        }
    }
    return text;
}

// The built library, decoded from code page 874: what the program shows.
std::map<std::string, TPassage> BuiltLibrary() {
    std::map<std::string, TPassage> library;
    for (const fs::directory_entry& entry : fs::directory_iterator(TOLVENQUI_LIBRARY_DIR)) {
        if (entry.path().extension() != ".zel") {
            continue;
        }
        const std::u32string text = DecodeCp874(FileBytes(entry.path().string()));
        const std::size_t end = text.find(U"\r\n");
        TPassage passage;
        passage.heading = text.substr(0, end);
        passage.body = Normalise(end == std::u32string::npos ? U"" : text.substr(end + 2));
        library.emplace(entry.path().filename().string(), std::move(passage));
    }
    return library;
}

std::vector<TReadingPlan> AllReadings() {
    std::vector<TReadingPlan> plans;
    for (const TBirthCodes& codes : AllBirthCodeTriples()) {
        plans.push_back(BuildReadingPlan(codes));
    }
    return plans;
}

using TNamePair = std::pair<std::string, std::string>;

TNamePair Ordered(const std::string& a, const std::string& b) {
    return a < b ? TNamePair{a, b} : TNamePair{b, a};
}

// Every pair of passages that some reading shows together.
std::set<TNamePair> PairsReadTogether() {
    std::set<TNamePair> pairs;
    for (const TReadingPlan& plan : AllReadings()) {
        for (std::size_t i = 0; i < plan.size(); ++i) {
            for (std::size_t j = i + 1; j < plan.size(); ++j) {
                pairs.insert(Ordered(plan[i], plan[j]));
            }
        }
    }
    return pairs;
}

std::string Describe(const std::map<TNamePair, std::string>& findings) {
    std::string text;
    for (const auto& [pair, detail] : findings) {
        text += pair.first + " ~ " + pair.second + ": " + detail + "\n";
    }
    return text;
}

class ReadingCoherenceTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { library_ = new std::map<std::string, TPassage>(BuiltLibrary()); }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }

    static const TPassage& Passage(const std::string& name) { return library_->at(name); }

    static std::map<std::string, TPassage>* library_;
};

std::map<std::string, TPassage>* ReadingCoherenceTest::library_ = nullptr;

TEST_F(ReadingCoherenceTest, EveryPassageOpensWithAShortHeadingLine) {
    ASSERT_EQ(library_->size(), 315u);
    for (const auto& [name, passage] : *library_) {
        SCOPED_TRACE(name);
        const std::u32string& heading = passage.heading;
        EXPECT_FALSE(heading.empty());
        EXPECT_LE(heading.size(), 40u) << "a heading is a few words, not a sentence";
        EXPECT_FALSE(heading.starts_with(U' ') || heading.ends_with(U' '));
        EXPECT_EQ(heading.find_first_of(U"0123456789๐๑๒๓๔๕๖๗๘๙.:"), std::u32string::npos)
            << "a heading carries no number or punctuation";
        EXPECT_GT(passage.body.size(), heading.size() * 4) << "text follows the heading";
    }
}

TEST_F(ReadingCoherenceTest, NoReadingShowsAHeadingTwice) {
    std::map<TNamePair, std::string> findings;
    for (const auto& [a, b] : PairsReadTogether()) {
        // Spacing does not make two headings different to a reader.
        if (Unspaced(Passage(a).heading) == Unspaced(Passage(b).heading)) {
            findings[{a, b}] = EncodeUtf8(Passage(a).heading);
        }
    }
    EXPECT_TRUE(findings.empty()) << Describe(findings);
}

// Sixteen characters are about four Thai words: a phrase, an idiom, a piece of advice or a stock
// connective ("ภายใต้อิทธิพลของ") that a reader would notice when it comes again a few passages
// later.
constexpr std::size_t kRepeatedRun = 16;

TEST_F(ReadingCoherenceTest, NoTwoPassagesOfAReadingShareAFourWordRun) {
    std::map<TNamePair, std::string> findings;
    for (const TReadingPlan& plan : AllReadings()) {
        std::unordered_map<std::u32string_view, std::size_t> firstSeenIn;
        for (std::size_t index = 0; index < plan.size(); ++index) {
            const std::u32string& body = Passage(plan[index]).body;
            for (std::size_t at = 0; at + kRepeatedRun <= body.size(); ++at) {
                const std::u32string_view run(body.data() + at, kRepeatedRun);
                if (run.find(kMask) != std::u32string_view::npos) {
                    continue;
                }
                const auto [seen, fresh] = firstSeenIn.emplace(run, index);
                if (!fresh && seen->second != index) {
                    findings.emplace(Ordered(plan[seen->second], plan[index]), EncodeUtf8(run));
                }
            }
        }
    }
    EXPECT_TRUE(findings.empty()) << findings.size() << " pairs share a run of " << kRepeatedRun
                                  << " characters:\n"
                                  << Describe(findings);
}

// Words a writer leans on without noticing, and scenes that two families told as the same
// anecdote. Once or twice in a reading a connective is plain Thai; past that the reader hears
// the habit, not the passages, and a wedding, a mango tree or a departure rite met twice is the
// same story told again. Forms that do the same work count together.
struct TTic {
    std::vector<std::string> forms;
    std::size_t most;                           // passages of one reading that may hold it
    std::vector<std::string> longerWords = {};  // words that hold a form but are not it
};

const std::vector<TTic>& Tics() {
    static const std::vector<TTic> tics = {
        // Connectives and formulas.
        {{"เช่นนี้", "เช่นนั้น"}, 2},
        {{"ขอให้"}, 2},
        {{"ถือว่า", "ถือกันว่า", "เชื่อกันว่า", "ว่ากันว่า"}, 3},
        {{"หลายชั่วคน", "ชั่วอายุคน"}, 1},
        {{"มักมาจาก"}, 1},
        {{"ในวันที่"}, 3},
        {{"ไม่รู้จบ"}, 1},
        {{"สั่งสมมา"}, 1},
        // Scenes and images that two families told as the same anecdote.
        {{"งานใหญ่"}, 1},
        {{"งานแต่ง", "แต่งงาน", "มงคลสมรส"}, 1},
        {{"ผูกข้อมือ", "ผูกฝ้าย", "เรียกขวัญ", "สายสิญจน์"}, 1},
        {{"มะม่วง"}, 1},
        {{"ทองรูปพรรณ", "ทองคำ", "เครื่องประดับ", "กำไล", "สร้อย"}, 1},
        {{"ล่วงลับ", "อัฐิ"}, 1},
        {{"ตัวแทน", "ผู้แทน", "ในนามของ"}, 1},
        {{"แข่งขัน", "ประกวด"}, 1},
        {{"ใบเสร็จ", "หลักฐาน", "ใบรับรอง"}, 1},
        {{"คิดถึงบ้าน", "คิดถึงแม่"}, 1},
        {{"กระเป๋าเงิน"}, 1},
        {{"ที่ประชุม"}, 1},
        {{"ร้านหนังสือ"}, 1},
        {{"ธูปเทียน", "จุดธูป"}, 1},
        {{"ขุ่นเคือง"}, 1},
        {{"เป็นที่พึ่ง"}, 1},
        {{"นิทาน"}, 1},
        {{"ตลาด"}, 2},
        {{"กราบ"}, 2},
        {{"ปู่ย่า", "ตายาย", "รุ่นพ่อ", "คนรุ่นก่อน"}, 3},
        {{"ลูกหลาน"}, 6},
        {{"เรือน"}, 6},
        {{"ย่อม"}, 3},
        {{"ผูกอยู่กับ"}, 1},
        {{"สายนี้"}, 1},
        {{"ที่ที่"}, 1},
        {{"ใช่ว่า", "เสมอไป"}, 1},
        {{"อาจเป็น"}, 8},
        {{"ผ้าไหม", "ผ้าทอ", "ผ้าซิ่น", "ทอมือ"}, 1},
        {{"ผ้า"}, 5},
        {{"ชุด"}, 3},
        {{"กู้ภัย", "ปฐมพยาบาล", "ดับไฟ", "ฉุกเฉิน"}, 1},
        {{"เณร"}, 1},
        {{"หิ้งพระ", "ที่บูชา"}, 1},
        {{"งานวัด"}, 1},
        {{"เสริมสวย", "เสริมความงาม"}, 1},
        {{"สมาชิก"}, 1},
        {{"ข่าวลือ", "เล่าลือ"}, 1},
        {{"ชี้ขาด"}, 1},
        {{"ประณีต"}, 1},
        {{"หยาดเหงื่อ"}, 1},
        {{"ร่องรอย"}, 1},
        {{"หลายรุ่น"}, 1},
        {{"ปลุก"}, 1},
        {{"ละแวก"}, 2},
        {{"ตัวเลข"}, 2},
        {{"ครั้งแรก"}, 2},
        {{"ดึก"}, 2},
        {{"ราชการ"}, 2},
        {{"แต่เด็ก", "สมัยเด็ก", "ตั้งแต่เด็ก", "แต่เยาว์"}, 2},
        {{"แปลกหน้า", "ไม่รู้จักกัน"}, 2},
        {{"บัญชี"}, 3},
        {{"ฝีมือ"}, 3},
        {{"เก่า"}, 7},
        {{"ผู้ใหญ่"}, 8},
        // The shapes every sentence falls into when nothing stops it: an example list, "when",
        // "tends to".
        {{"เช่น"}, 9},
        {{"ยาม"}, 6, {"พยายาม"}},
        {{"ก็มัก"}, 4},
        {{"วงญาติ"}, 1},
        {{"ต่างถิ่น"}, 1},
        {{"เรื่องเล่า", "เล่าซ้ำ", "ยกมาเล่า"}, 2},
        {{"ออนไลน์"}, 1},
        {{"ขนม"}, 1},
        {{"ยิ้ม"}, 2},
        {{"จำได้"}, 2},
    };
    return tics;
}

std::size_t Occurrences(const std::u32string& text, const std::u32string& form) {
    std::size_t count = 0;
    for (std::size_t at = text.find(form); at != std::u32string::npos;
         at = text.find(form, at + form.size())) {
        ++count;
    }
    return count;
}

// How many times each passage carries a form of the tic, once for the whole library.
std::map<std::string, std::size_t> TicCounts(const std::map<std::string, TPassage>& library,
                                             const TTic& tic) {
    std::vector<std::u32string> forms;
    std::vector<std::u32string> longerWords;
    for (const std::string& form : tic.forms) {
        forms.push_back(*DecodeUtf8(form));
    }
    for (const std::string& word : tic.longerWords) {
        longerWords.push_back(*DecodeUtf8(word));
    }
    std::map<std::string, std::size_t> counts;
    for (const auto& [name, passage] : library) {
        std::size_t count = 0;
        for (const std::u32string& form : forms) {
            count += Occurrences(passage.body, form);
        }
        for (const std::u32string& word : longerWords) {
            count -= Occurrences(passage.body, word);
        }
        if (count > 0) {
            counts[name] = count;
        }
    }
    return counts;
}

TEST_F(ReadingCoherenceTest, NoReadingLeansOnOneConnective) {
    std::set<std::string> findings;
    for (const TTic& tic : Tics()) {
        const std::map<std::string, std::size_t> counts = TicCounts(*library_, tic);
        for (const TReadingPlan& plan : AllReadings()) {
            std::size_t total = 0;
            std::string where;
            for (const std::string& name : plan) {
                // A reader hears a word again in the next passage, and less so twice in one.
                const auto found = counts.find(name);
                if (found != counts.end()) {
                    ++total;
                    where += " " + name +
                             (found->second > 1 ? " (" + std::to_string(found->second) + ")" : "");
                }
            }
            if (total > tic.most) {
                findings.insert(tic.forms.front() + " in " + std::to_string(total) +
                                " passages:" + where);
            }
        }
    }
    std::string text;
    for (const std::string& finding : findings) {
        text += finding + "\n";
    }
    EXPECT_TRUE(findings.empty()) << findings.size() << " readings lean on a word:\n" << text;
}

// Near copies: two passages that tell the same thing in other words share the rarer pieces of
// their vocabulary. Each passage is a vector of its character trigrams weighted by how rare each
// trigram is in the library (tf-idf); two passages are compared by the cosine of their vectors.
// Calibrated on the first edition of the library (whole passages: it had no headings), where the
// same planet at the same step was often told by two series in nearly the same words: 27 pairs
// scored from 0.20 to 0.30, all of that kind, and were read together in 140 of the 343 readings,
// while the median pair of a reading scored 0.04.
constexpr double kNearCopy = 0.20;

using TTrigramVector = std::vector<std::pair<std::u32string, double>>;  // sorted by trigram

std::map<std::string, TTrigramVector> TrigramVectors(
    const std::map<std::string, TPassage>& library) {
    std::map<std::string, std::map<std::u32string, int>> counts;
    std::map<std::u32string, int> passagesWith;
    for (const auto& [name, passage] : library) {
        std::map<std::u32string, int>& own = counts[name];
        for (std::size_t at = 0; at + 3 <= passage.body.size(); ++at) {
            std::u32string trigram = passage.body.substr(at, 3);
            if (trigram.find(kMask) == std::u32string::npos) {
                ++own[std::move(trigram)];
            }
        }
        for (const auto& entry : own) {
            ++passagesWith[entry.first];
        }
    }
    std::map<std::string, TTrigramVector> vectors;
    const double passages = static_cast<double>(library.size());
    for (const auto& [name, own] : counts) {
        TTrigramVector& vector = vectors[name];
        double norm = 0;
        for (const auto& [trigram, count] : own) {
            const double weight = count * std::log(passages / passagesWith[trigram]);
            vector.emplace_back(trigram, weight);
            norm += weight * weight;
        }
        for (auto& entry : vector) {
            entry.second /= norm > 0 ? std::sqrt(norm) : 1;
        }
    }
    return vectors;
}

double Cosine(const TTrigramVector& a, const TTrigramVector& b) {
    double sum = 0;
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (i->first < j->first) {
            ++i;
        } else if (j->first < i->first) {
            ++j;
        } else {
            sum += (i++)->second * (j++)->second;
        }
    }
    return sum;
}

TEST_F(ReadingCoherenceTest, NoTwoPassagesOfAReadingAreNearCopies) {
    const auto vectors = TrigramVectors(*library_);
    std::map<TNamePair, std::string> findings;
    for (const auto& [a, b] : PairsReadTogether()) {
        const double similarity = Cosine(vectors.at(a), vectors.at(b));
        if (similarity >= kNearCopy) {
            findings[{a, b}] = "similarity " + std::to_string(similarity);
        }
    }
    EXPECT_TRUE(findings.empty()) << findings.size() << " near copies:\n" << Describe(findings);
}

}  // namespace
}  // namespace tolvenqui
