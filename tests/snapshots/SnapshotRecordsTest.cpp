// The snapshot records: their packed field, their two serialised forms (golden images written from
// the field order and the bit coding), the difference arithmetic a client relies on to rebuild the
// server's state, records filled from live objects, and the merge of two snapshots by id.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/LuaLookup.h"
#include "core/Network/BitStream.h"
#include "core/Network/PacketBuffer.h"
#include "core/Renderer/RenderNode.h"
#include "gravelmarch/Game/HeroUnit.h"
#include "gravelmarch/Game/ObjectManager.h"
#include "gravelmarch/Game/PowerCell.h"
#include "gravelmarch/Protocol/GameStateSnapshot.h"
#include "gravelmarch/Protocol/HeroState.h"
#include "gravelmarch/Protocol/ObjectState.h"
#include "tests/net/ByteHelpers.h"
#include "world/WorldFixture.h"

using math::Vector3;
using nettest::Bytes;
using nettest::Hex;

namespace {

// Records with fixed or random values go through the bit form, the byte form, the arithmetic or a
// snapshot merge, and are compared field by field with what should come out. Behind the arithmetic
// and merge tests is one rule: numeric fields are subtracted, while id, packed field, can-act and
// a hero's energy are carried whole. The operators take those from their second operand, whereas a
// snapshot difference needs the current ones. What was written must be turned round before it is
// read: a stream is assigned its own data, a payload has its cursor rewound.
Bytes StreamImage(const tessel::BitStream& stream)
{
    return Bytes(stream.GetData(), stream.GetData() + stream.GetByteCount());
}

// Holds the fields alone: the byte form has no header, whereas a stream's image begins with one.
Bytes PayloadImage(const tessel::PacketBuffer& payload)
{
    return Bytes(payload.GetData(), payload.GetData() + payload.GetSize());
}

// Hex text lets a failed comparison print both images in readable form.
std::string Show(const Bytes& bytes)
{
    return nettest::ToHex(bytes.data(), bytes.size());
}

// memcpy is the defined way to reread the bits, as a pointer cast would break the aliasing rules.
// It lets a test choose a NaN with a given payload.
float FloatOfBits(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Comparing bits tells +0 from -0 and finds a NaN equal to itself; == on floats does the opposite
// in both cases.
std::uint32_t BitsOf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The caller chooses id, packed field, health and position. The rest is fixed: can-act and
// animation 1, no target, speed 2.5, facing (0, 1), target position (12, -4).
ObjectState Unit(int id, std::uint32_t packed, int health, float x, float z)
{
    ObjectState record;
    record.Set(id, packed, 1, 1, health, -1, 2.5f, x, z, 0.0f, 1.0f, 12.0f, -4.0f);
    return record;
}

HeroState Hero(int id, int health, float energy, int cells, int experience)
{
    HeroState record;
    // Set covers the thirteen fields shared with objects, so the three of a hero need their own
    // setters. The packed field holds type 10 and zeros elsewhere.
    record.Set(id, ObjectState::Pack(0, 10, 0, 0), 1, 0, health, -1, 0.0f, 1.5f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    record.SetEnergy(energy);
    record.SetCarriedPowerCells(cells);
    record.SetExperience(experience);
    return record;
}

// Every field of two records, the hero fields included, bit for bit.
void ExpectSameFields(const ObjectState& a, const ObjectState& b)
{
    EXPECT_EQ(a.GetObjectId(), b.GetObjectId());
    EXPECT_EQ(a.GetPacked(), b.GetPacked());
    EXPECT_EQ(a.GetCanAct(), b.GetCanAct());
    EXPECT_EQ(a.GetAnimation(), b.GetAnimation());
    EXPECT_EQ(a.GetHealth(), b.GetHealth());
    EXPECT_EQ(a.GetTargetId(), b.GetTargetId());
    // Member pointers run through the seven float fields, compared by bits so that a NaN or a lost
    // sign of zero is judged exactly.
    for (auto field : {&ObjectState::GetSpeed, &ObjectState::GetPositionX, &ObjectState::GetPositionZ,
                       &ObjectState::GetFacingX, &ObjectState::GetFacingZ, &ObjectState::GetTargetPositionX,
                       &ObjectState::GetTargetPositionZ})
        EXPECT_EQ(BitsOf((a.*field)()), BitsOf((b.*field)()));
    // Checked besides the packed word, so an operation that leaves the word and its four unpacked
    // values out of step fails here.
    EXPECT_EQ(a.GetRecordFlag(), b.GetRecordFlag());
    EXPECT_EQ(a.GetObjectType(), b.GetObjectType());
    EXPECT_EQ(a.GetPlayerId(), b.GetPlayerId());
    EXPECT_EQ(a.GetPowerCells(), b.GetPowerCells());
}

void ExpectSameHeroFields(const HeroState& a, const HeroState& b)
{
    // A hero is an ObjectState too, so its shared fields go through the check above.
    ExpectSameFields(a, b);
    EXPECT_EQ(BitsOf(a.GetEnergy()), BitsOf(b.GetEnergy()));
    EXPECT_EQ(a.GetCarriedPowerCells(), b.GetCarriedPowerCells());
    EXPECT_EQ(a.GetExperience(), b.GetExperience());
}

// Records never touch the world, but the flags they carry are the content's.
class SnapshotRecordsTest : public WorldFixture {
protected:
    int Flag(const char* name) { return tessel::GetLuaInt(name); }
};

struct UnpackCase {
    const char* name;
    std::uint32_t packed;
    // Listed from the lowest byte up. A byte can carry 0 to 254; 255 is taken for -1, so a true
    // 255 cannot be expressed.
    int flag, type, player, cells;
};

const UnpackCase kUnpackCases[] = {
    {"all bytes 255", 0xFFFFFFFFu, -1, -1, -1, -1},
    {"bytes 0, 3, 255, 1 from the least significant", 0x01FF0300u, 0, 3, -1, 1},
    {"zero", 0u, 0, 0, 0, 0},
    {"254 stays a value", 0xFEFEFEFEu, 254, 254, 254, 254},
};

TEST_F(SnapshotRecordsTest, ThePackedFieldUnpacksByteByByteWith255AsMinusOne)
{
    for (const UnpackCase& c : kUnpackCases) {
        ObjectState record;
        record.SetPacked(c.packed);
        EXPECT_EQ(record.GetRecordFlag(), c.flag) << c.name;
        EXPECT_EQ(record.GetObjectType(), c.type) << c.name;
        EXPECT_EQ(record.GetPlayerId(), c.player) << c.name;
        EXPECT_EQ(record.GetPowerCells(), c.cells) << c.name;
        // Packing is the inverse: -1 goes back to 255, so four times -1 gives 0xFFFFFFFF.
        EXPECT_EQ(ObjectState::Pack(c.flag, c.type, c.player, c.cells), c.packed) << c.name;
    }
}

TEST_F(SnapshotRecordsTest, EveryWayOfSettingThePackedFieldUnpacksIt)
{
    // Four different values, -1 among them, so swapped bytes would show. The word is 0x02FF0703.
    const std::uint32_t packed = ObjectState::Pack(3, 7, -1, 2);
    ObjectState set;
    set.Set(1, packed, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0);
    ObjectState copied(set);
    ObjectState assigned;
    assigned = set;
    // A sum takes the packed field from its second operand, so the filled record has to stand on
    // the right; the other way round the field would be 0.
    ObjectState combined = ObjectState() + set;
    ObjectState read;
    tessel::BitStream stream;
    set.WriteBits(stream);
    // The stream has just been written and is handed its own bytes, to be read from the start like
    // a received one.
    stream.Assign(stream.GetData());
    read.ReadBits(stream);
    for (const ObjectState* record : {&set, &copied, &assigned, &combined, &read}) {
        EXPECT_EQ(record->GetRecordFlag(), 3);
        EXPECT_EQ(record->GetObjectType(), 7);
        EXPECT_EQ(record->GetPlayerId(), -1);
        EXPECT_EQ(record->GetPowerCells(), 2);
    }
}

TEST_F(SnapshotRecordsTest, DefaultRecordsHoldTheNoneValues)
{
    // A hero has both the shared fields and its own three, so one default record covers both
    // types.
    HeroState hero;
    EXPECT_EQ(hero.GetObjectId(), -1);
    EXPECT_EQ(hero.GetPacked(), 0u);
    // Zero is not the blank for every field: can-act starts true, and ids use -1 because 0 is a
    // valid one.
    EXPECT_EQ(hero.GetCanAct(), 1);
    EXPECT_EQ(hero.GetAnimation(), -1);
    EXPECT_EQ(hero.GetHealth(), 0);
    EXPECT_EQ(hero.GetTargetId(), -1);
    EXPECT_EQ(hero.GetSpeed(), 0.0f);
    EXPECT_EQ(hero.GetTargetPositionZ(), 0.0f);
    EXPECT_EQ(hero.GetRecordFlag(), 0);
    EXPECT_EQ(hero.GetEnergy(), 0.0f);
    EXPECT_EQ(hero.GetCarriedPowerCells(), 0);
    EXPECT_EQ(hero.GetExperience(), 0);
}

// Images computed field by field from the coding: a 6-bit width, then the value's bits, least
// significant first; a float as the int of its bit pattern, zero as the int 0.
TEST_F(SnapshotRecordsTest, BitImagesFollowTheFieldOrder)
{
    struct Case {
        const char* name;
        ObjectState record;
        const char* image;
    };
    // The default record has only small values. The walking unit adds floats, whose bit patterns
    // need long codes.
    const Case cases[] = {
        {"default", ObjectState(), "14 00 00 00 9C 00 00 00 C1 80 50 30 10 0C 04 02 81 40 20 00"},
        {"a walking unit", Unit(5, 0x00FF0C02u, 100, 10.0f, -4.0f),
         "2F 00 00 00 76 01 00 00 44 65 02 0C FF 84 84 10 B2 20 08 00 00 02 04 02 00 80 04 7D 00 00 80 C0 C0 07 00 00 "
         "F8 03 01 00 80 82 3E 00 00 40 20"},
    };
    for (const Case& c : cases) {
        tessel::BitStream stream;
        c.record.WriteBits(stream);
        EXPECT_EQ(Show(StreamImage(stream)), Show(Hex(c.image))) << c.name;
        // GetEnd includes the stream's header. What is left must equal BitCount, or code that uses
        // it to judge whether a record fits would be misled.
        EXPECT_EQ(stream.GetEnd() - tessel::BitStream::kHeaderBits, c.record.BitCount()) << c.name;
    }
}

TEST_F(SnapshotRecordsTest, AHeroWritesItsThreeFieldsAfterTheObjectFields)
{
    HeroState hero;
    hero.Set(1, 0x000A0102u, 0, 3, 0, 7, 0.0f, 1.5f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    // These three follow the shared fields in this order. A reader that takes a hero for a plain
    // object would stop before them and read the next record from the wrong bit.
    hero.SetEnergy(50.0f);
    hero.SetCarriedPowerCells(3);
    hero.SetExperience(120);
    tessel::BitStream stream;
    hero.WriteBits(stream);
    EXPECT_EQ(Show(StreamImage(stream)),
              Show(Hex("2A 00 00 00 4D 01 00 00 42 95 40 80 0A 0C 0B 10 17 F8 00 00 80 7F 20 00 00 00 D0 07 00 00 F8 0B "
                       "04 02 20 00 00 92 D0 30 04 0F")));
    // For a hero, BitCount has to include the three extra fields.
    EXPECT_EQ(stream.GetEnd() - tessel::BitStream::kHeaderBits, hero.BitCount());
}

TEST_F(SnapshotRecordsTest, TheByteFormIsBigEndianFieldsOf52And64Bytes)
{
    tessel::PacketBuffer payload;
    Unit(5, 0x00FF0C02u, 100, 10.0f, -4.0f).Write(payload);
    EXPECT_EQ(Show(PayloadImage(payload)),
              Show(Hex("00 00 00 05 00 FF 0C 02 00 00 00 01 00 00 00 01 00 00 00 64 FF FF FF FF 40 20 00 00 41 20 00 00 "
                       "C0 80 00 00 00 00 00 00 3F 80 00 00 41 40 00 00 C0 80 00 00")));
    // Thirteen fields of 4 bytes each.
    EXPECT_EQ(payload.GetSize(), static_cast<std::uint32_t>(ObjectState::kByteSize));
    tessel::PacketBuffer heroPayload;
    Hero(1, 80, 50.0f, 3, 120).Write(heroPayload);
    ASSERT_EQ(heroPayload.GetSize(), static_cast<std::uint32_t>(HeroState::kByteSize));
    // The hero's own fields start at 13 x 4 = 52 and end at 16 x 4 = 64: energy 50, then 3 cells,
    // then experience 120.
    EXPECT_EQ(Show(Bytes(heroPayload.GetData() + 52, heroPayload.GetData() + 64)),
              Show(Hex("42 48 00 00 00 00 00 03 00 00 00 78")));
}

// Records at the ends of every range come back bit for bit through both forms (a NaN's payload
// included); only -0 comes back from the bit form as +0, which compares equal.
TEST_F(SnapshotRecordsTest, ExtremeRecordsSurviveBothForms)
{
    // A quiet NaN with extra bits set. A form that made a new NaN instead of carrying the bits
    // would lose them.
    const float nan = FloatOfBits(0x7FC01234u);
    // The first of the four stays at its defaults and is tested like that.
    std::vector<HeroState> records(4);
    records[1].Set(INT_MIN, 0xFFFFFFFFu, INT_MAX, INT_MIN, INT_MAX, INT_MIN, nan, std::numeric_limits<float>::max(),
                   -std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(), -1.0f, 1e-30f,
                   -3e38f);
    records[1].SetEnergy(-std::numeric_limits<float>::infinity());
    records[1].SetCarriedPowerCells(INT_MIN);
    records[1].SetExperience(INT_MAX);
    records[2] = Hero(127, 0, 0.5f, 0, -1);
    records[3] = Hero(3, 1, 0.0f, 1, 1);
    for (const HeroState& record : records) {
        tessel::BitStream stream;
        record.WriteBits(stream);
        stream.Assign(stream.GetData());
        HeroState fromBits;
        fromBits.ReadBits(stream);
        // Reading the last field may reach the end of the stream but must not go past it.
        EXPECT_FALSE(stream.IsExhausted());
        ExpectSameHeroFields(fromBits, record);

        tessel::PacketBuffer payload;
        record.Write(payload);
        // The cursor has to return to the start before the fields just written can be read.
        payload.RewindCursor();
        HeroState fromBytes;
        fromBytes.Read(payload);
        ExpectSameHeroFields(fromBytes, record);
    }
    ObjectState negativeZero;
    negativeZero.SetSpeed(-0.0f);
    tessel::BitStream stream;
    negativeZero.WriteBits(stream);
    stream.Assign(stream.GetData());
    ObjectState read;
    read.ReadBits(stream);
    EXPECT_EQ(BitsOf(read.GetSpeed()), 0u);
    EXPECT_TRUE(read == negativeZero);
}

TEST_F(SnapshotRecordsTest, EqualityComparesTheThirteenFieldsAsNumbers)
{
    HeroState a = Hero(1, 80, 50.0f, 3, 120);
    // Only energy, cells and experience differ from the first hero. Since == ignores them, code
    // that looks for changed heroes must compare those three itself.
    HeroState b = Hero(1, 80, 10.0f, 0, 7);
    EXPECT_TRUE(a == b) << "hero fields take no part";
    b = a;
    EXPECT_EQ(b.GetEnergy(), 50.0f) << "assignment copies them still";
    EXPECT_EQ(b.GetExperience(), 120);

    ObjectState zero;
    ObjectState negativeZero;
    negativeZero.SetFacingX(-0.0f);
    EXPECT_TRUE(zero == negativeZero);
    ObjectState withNan;
    withNan.SetPositionX(std::nanf(""));
    // A NaN never equals itself, so a record holding one cannot pass for unchanged, not even
    // against its own copy.
    EXPECT_FALSE(withNan == withNan);
    ObjectState otherFlag;
    // Only the flag byte of the packed field differs, and that is enough.
    otherFlag.SetPacked(1);
    EXPECT_FALSE(zero == otherFlag);
}

// Random records in both directions: the numeric fields of a difference added back give the newer
// record's, the absolute fields (id, packed field, can-act, a hero's energy) the older one's.
TEST_F(SnapshotRecordsTest, AddingADifferenceToItsBaseRestoresTheNumbersAndKeepsTheBasesAbsolutes)
{
    // The fixed seed makes a run repeatable with the same standard library.
    std::mt19937 random(26);
    std::uniform_int_distribution<std::int32_t> anyInt(INT_MIN, INT_MAX);
    // Multiples of 1/16 below 2^10: their sums and differences are exact in single precision.
    std::uniform_int_distribution<int> sixteenths(-16384, 16384);
    // Values reach 16384 / 16 = 1024 at most, so a difference stays within 2048, or 32768
    // sixteenths, far inside the 24 bits a float holds exactly.
    auto anyFloat = [&] { return sixteenths(random) / 16.0f; };
    auto anyHero = [&] {
        HeroState record;
        // Integers span the full range, so subtracting two of them often overflows. The result
        // comes right only because the later addition wraps back the same way.
        record.Set(anyInt(random), static_cast<std::uint32_t>(anyInt(random)), anyInt(random), anyInt(random),
                   anyInt(random), anyInt(random), anyFloat(), anyFloat(), anyFloat(), anyFloat(), anyFloat(),
                   anyFloat(), anyFloat());
        record.SetEnergy(anyFloat());
        record.SetCarriedPowerCells(anyInt(random));
        record.SetExperience(anyInt(random));
        return record;
    };
    for (int round = 0; round < 500; ++round) {
        const HeroState current = anyHero();
        const HeroState base = anyHero();
        HeroState stored = base;
        // The subtraction takes its whole fields from the base, its second operand, and += then
        // takes them from the difference, so the base's values are kept through both steps.
        stored += current - base;
        // Carried cells and experience stay the newer record's: they are subtracted and added as
        // numbers, unlike energy.
        HeroState expected = current;
        expected.SetObjectId(base.GetObjectId());
        expected.SetPacked(base.GetPacked());
        expected.SetCanAct(base.GetCanAct());
        expected.SetEnergy(base.GetEnergy());
        ExpectSameHeroFields(stored, expected);

        // Copied down to the object part, so the operators of ObjectState run here and not those
        // of HeroState.
        ObjectState storedObject = static_cast<const ObjectState&>(base);
        storedObject += static_cast<const ObjectState&>(current) - static_cast<const ObjectState&>(base);
        ExpectSameFields(storedObject, expected);
        // One failing round is enough; going on could repeat the same failure hundreds of times.
        if (HasFailure())
            break;
    }
}

struct ArithmeticCase {
    const char* name;
    std::int32_t a, b, sum, difference;
};

// Integers are taken modulo 2^32: INT_MIN - 1 gives INT_MAX, and INT_MIN + INT_MIN = -2^32 gives
// 0. Signed overflow is undefined in C++, so the operators cannot simply add two ints.
const ArithmeticCase kArithmeticCases[] = {
    {"plain", 7, 5, 12, 2},
    {"past the top wraps to the bottom", INT_MAX, 1, INT_MIN, INT_MAX - 1},
    {"past the bottom wraps to the top", INT_MIN, 1, INT_MIN + 1, INT_MAX},
    {"no saturation either way", INT_MIN, INT_MIN, 0, 0},
};

TEST_F(SnapshotRecordsTest, IntegerFieldsWrapInEveryOperator)
{
    for (const ArithmeticCase& c : kArithmeticCases) {
        ObjectState a;
        // Animation, health and target id get the same number, so one row serves all three. Id,
        // packed field and can-act differ between the two records to show whose is kept.
        a.Set(1, 11, 0, c.a, c.a, c.a, 1.0f, 0, 0, 0, 0, 0, 0);
        ObjectState b;
        b.Set(2, 22, 1, c.b, c.b, c.b, 0.5f, 0, 0, 0, 0, 0, 0);
        ObjectState sum = a + b;
        ObjectState accumulated = a;
        accumulated += b;
        ObjectState difference = a - b;
        ObjectState reduced = a;
        reduced -= b;
        // The plain and the assigning form of an operator must agree, so each pair is held to the
        // same expectations.
        for (const ObjectState* added : {&sum, &accumulated}) {
            EXPECT_EQ(added->GetAnimation(), c.sum) << c.name;
            EXPECT_EQ(added->GetHealth(), c.sum) << c.name;
            EXPECT_EQ(added->GetTargetId(), c.sum) << c.name;
            EXPECT_EQ(added->GetSpeed(), 1.5f) << c.name;
        }
        for (const ObjectState* subtracted : {&difference, &reduced}) {
            EXPECT_EQ(subtracted->GetAnimation(), c.difference) << c.name;
            EXPECT_EQ(subtracted->GetTargetId(), c.difference) << c.name;
            EXPECT_EQ(subtracted->GetSpeed(), 0.5f) << c.name;
        }
        for (const ObjectState* result : {&sum, &accumulated, &difference, &reduced}) {
            EXPECT_EQ(result->GetObjectId(), 2) << c.name << ": absolutes from the second operand";
            EXPECT_EQ(result->GetPacked(), 22u) << c.name;
            // 22 fits into the lowest byte, the flag, so the type byte is 0.
            EXPECT_EQ(result->GetObjectType(), 0) << c.name;
            EXPECT_EQ(result->GetCanAct(), 1) << c.name;
        }
    }
}

TEST_F(SnapshotRecordsTest, TheDifferenceOfEqualRecordsChangesNothing)
{
    const HeroState record = Hero(4, 60, 25.0f, 2, 40);
    const HeroState difference = record - record;
    EXPECT_EQ(difference.GetHealth(), 0);
    EXPECT_EQ(difference.GetPositionX(), 0.0f);
    EXPECT_EQ(difference.GetCarriedPowerCells(), 0);
    EXPECT_EQ(difference.GetExperience(), 0);
    // Energy is carried whole, so it is 25 and not 0 although nothing changed. A 0 here would mean
    // a hero without energy.
    EXPECT_EQ(difference.GetEnergy(), 25.0f);
    EXPECT_EQ(difference.GetObjectId(), 4);
    HeroState stored = record;
    // Adding zeros keeps the numbers, and the whole fields in the difference are the record's own.
    stored += difference;
    ExpectSameHeroFields(stored, record);
}

TEST_F(SnapshotRecordsTest, RecordsAreFilledFromLiveObjects)
{
    ProbeUnit* unit = AddUnit("CLASS_MELEE_UNIT", 1, Vector3(10, 0, -4), 5);
    ASSERT_NE(unit, nullptr);
    unit->SetFacing(Vector3(0, 0, 1));
    unit->SetCurrentSpeed(2.5f);
    unit->SetTargetID(9);
    unit->SetTargetPos(Vector3(12, 0, -8));
    unit->SetAnimation(1);
    unit->SetCanAct(false);
    ObjectState record;
    // A recognisable value set beforehand shows that filling leaves the packed field alone.
    record.SetPacked(0x01020304u);
    record.FillFromObject(*unit);
    EXPECT_EQ(record.GetObjectId(), 5);
    EXPECT_EQ(record.GetPacked(), 0x01020304u) << "the builder sets the packed field";
    EXPECT_EQ(record.GetCanAct(), 0);
    EXPECT_EQ(record.GetAnimation(), 1);
    // Compared with the unit itself, since the test sets no health.
    EXPECT_EQ(record.GetHealth(), unit->GetCurrentHealth());
    EXPECT_EQ(record.GetTargetId(), 9);
    EXPECT_EQ(record.GetSpeed(), 2.5f);
    EXPECT_EQ(record.GetPositionX(), 10.0f);
    EXPECT_EQ(record.GetPositionZ(), -4.0f);
    // Facing is compared with a tolerance, as a direction may be normalised on its way. The other
    // floats are set to exact binary fractions and must come back unchanged.
    EXPECT_FLOAT_EQ(record.GetFacingX(), 0.0f);
    EXPECT_FLOAT_EQ(record.GetFacingZ(), 1.0f);
    EXPECT_EQ(record.GetTargetPositionX(), 12.0f);
    EXPECT_EQ(record.GetTargetPositionZ(), -8.0f);

    HeroUnit* hero = AddHero(0, Vector3(1, 0, 2), 1);
    ASSERT_NE(hero, nullptr);
    // The maximum is set first, so 37.5 already lies below it when it arrives.
    hero->SetStatMaxEnergy(100.0f);
    hero->SetEnergy(37.5f);
    hero->SetNumPowerCells(4);
    hero->SetExperience(250);
    HeroState heroRecord;
    // Only the id is given, so the record has to find the hero in the world and read its three own
    // fields as well.
    heroRecord.FillFromId(1);
    EXPECT_EQ(heroRecord.GetObjectId(), 1);
    EXPECT_EQ(heroRecord.GetPositionZ(), 2.0f);
    EXPECT_EQ(heroRecord.GetEnergy(), 37.5f);
    EXPECT_EQ(heroRecord.GetCarriedPowerCells(), 4);
    EXPECT_EQ(heroRecord.GetExperience(), 250);

    HeroState missing;
    // No object has id 77. The record keeps the id and its health stays 0, so an unknown id is no
    // failure, and the caller cannot learn of it from the id.
    missing.FillFromId(77);
    EXPECT_EQ(missing.GetObjectId(), 77);
    EXPECT_EQ(missing.GetHealth(), 0);
}

// Makes small snapshots from lists of ids and reduces a result to its ids and one letter per
// record, so that an expected merge fits in one row of a table.
class SnapshotDiffTest : public SnapshotRecordsTest {
protected:
    // Ids are passed in ascending order, as the merge by id expects. A hero's energy and cells
    // follow from its id: hero 1 has 10 and 1. Objects get 3 cells in their packed field, so that
    // a test can see a create record drop them. With the same ids, a different health is enough to
    // make two snapshots differ.
    GameStateSnapshot Snapshot(int sequence, const std::vector<int>& heroIds, const std::vector<int>& objectIds,
                               int health = 50)
    {
        GameStateSnapshot snapshot;
        snapshot.SetId(sequence);
        for (int id : heroIds)
            snapshot.AddHeroState(Hero(id, health, 10.0f * id, id, 0));
        for (int id : objectIds)
            snapshot.AddObjectState(Unit(id, ObjectState::Pack(Flag("NO_FLAG"), 6, 1, 3), health, float(id), 0.0f));
        return snapshot;
    }

    // One letter per record of a difference snapshot: d a difference, c a create record, x a destroy record.
    template <class Record>
    std::string Kinds(const std::vector<Record>& records)
    {
        std::string kinds;
        for (const Record& record : records) {
            if (record.GetRecordFlag() == Flag("FLAG_CREATE_UNIT"))
                kinds += 'c';
            else if (record.GetRecordFlag() == Flag("FLAG_DESTROY_UNIT"))
                kinds += 'x';
            else
                kinds += 'd';
        }
        return kinds;
    }
    template <class Record>
    std::vector<int> Ids(const std::vector<Record>& records)
    {
        std::vector<int> ids;
        for (const Record& record : records)
            ids.push_back(record.GetObjectId());
        return ids;
    }
};

struct DiffCase {
    const char* name;
    std::vector<int> base;
    std::vector<int> current;
    // The expected result: the merged ids, and one letter for each of them in the same order.
    std::vector<int> ids;
    std::string kinds;
};

const std::vector<DiffCase>& DiffCases()
{
    // The second row, step by step: 1 is only in the current list (c), 2 only in the base (x), 4
    // in both (d), 5 is new, 6 and 9 are gone, 10 is new, hence cxdcxxc. The rows with one empty
    // list, and the last row, check that the rest of one list is still written after the other has
    // ended.
    static const std::vector<DiffCase> cases = {
        {"equal lists", {2, 3, 5}, {2, 3, 5}, {2, 3, 5}, "ddd"},
        {"interleaved new and vanished ids", {2, 4, 6, 9}, {1, 4, 5, 10}, {1, 2, 4, 5, 6, 9, 10}, "cxdcxxc"},
        {"an empty base", {}, {3, 8}, {3, 8}, "cc"},
        {"an empty current", {3, 8}, {}, {3, 8}, "xx"},
        {"both empty", {}, {}, {}, ""},
        {"everything new after everything gone", {1, 2}, {3, 4}, {1, 2, 3, 4}, "xxcc"},
    };
    return cases;
}

TEST_F(SnapshotDiffTest, DiffMergesBothListsByIdInAscendingOrder)
{
    for (const DiffCase& c : DiffCases()) {
        // Heroes and objects get the same ids, so each row tests both merges at once.
        const GameStateSnapshot base = Snapshot(4, c.base, c.base, 50);
        const GameStateSnapshot current = Snapshot(9, c.current, c.current, 80);
        GameStateSnapshot out;
        // The newer snapshot is the receiver and the base comes last. Swapped, c and x would trade
        // places and the result would carry sequence 4 instead of 9.
        current.Diff(out, base);
        EXPECT_EQ(out.GetId(), 9) << c.name;
        EXPECT_EQ(Ids(out.GetObjectStates()), c.ids) << c.name;
        EXPECT_EQ(Kinds(out.GetObjectStates()), c.kinds) << c.name;
        EXPECT_EQ(Ids(out.GetHeroStates()), c.ids) << c.name;
        EXPECT_EQ(Kinds(out.GetHeroStates()), c.kinds) << c.name;
    }
}

TEST_F(SnapshotDiffTest, CreateRecordsAreWholeWithoutCellsAndDestroyRecordsCarryOnlyTheirId)
{
    const GameStateSnapshot base = Snapshot(1, {}, {4});
    const GameStateSnapshot current = Snapshot(2, {}, {7});
    GameStateSnapshot out;
    current.Diff(out, base);
    ASSERT_EQ(out.GetObjectStates().size(), 2u);
    const ObjectState& destroyed = out.GetObjectStates()[0];
    // Apart from the id and the flag nothing is filled in, so type and owner read 0. A receiver
    // has to find out what it destroys by the id alone.
    ObjectState expectedDestroyed;
    expectedDestroyed.SetObjectId(4);
    expectedDestroyed.SetPacked(static_cast<std::uint32_t>(Flag("FLAG_DESTROY_UNIT")));
    ExpectSameFields(destroyed, expectedDestroyed);
    const ObjectState& created = out.GetObjectStates()[1];
    // The object as it is now, with the flag changed to create and the packed cells taken from 3
    // to 0. Type 6 and owner 1 stay.
    ObjectState expectedCreated = current.GetObjectStates()[0];
    expectedCreated.SetPacked(ObjectState::Pack(Flag("FLAG_CREATE_UNIT"), 6, 1, 0));
    ExpectSameFields(created, expectedCreated);
}

TEST_F(SnapshotDiffTest, TheDifferenceAppliedToTheBaseGivesTheCurrentNumbers)
{
    const GameStateSnapshot base = Snapshot(1, {0, 1}, {2, 3}, 50);
    const GameStateSnapshot current = Snapshot(2, {0, 1}, {2, 3}, 35);
    GameStateSnapshot out;
    current.Diff(out, base);
    for (std::size_t i = 0; i < 2; ++i) {
        // 35 - 50 = -15: a difference is signed, and a loss of health comes out negative.
        EXPECT_EQ(out.GetObjectStates()[i].GetHealth(), -15);
        ObjectState stored = base.GetObjectStates()[i];
        stored += out.GetObjectStates()[i];
        // Full equality includes the packed field, which can match because both snapshots give the
        // object the same type, owner, cells and flag.
        EXPECT_TRUE(stored == current.GetObjectStates()[i]);
        HeroState storedHero = base.GetHeroStates()[i];
        storedHero += out.GetHeroStates()[i];
        EXPECT_EQ(storedHero.GetHealth(), 35);
    }
}

TEST_F(SnapshotDiffTest, ADiffMayOverwriteEitherOfItsInputs)
{
    GameStateSnapshot base = Snapshot(1, {0}, {2, 3});
    const GameStateSnapshot current = Snapshot(2, {0}, {3, 4});
    GameStateSnapshot expected;
    current.Diff(expected, base);
    // Receiver, output and base are one object, so the result must not overwrite the lists while
    // they are still being read. Every id meets itself, which gives two differences and no
    // creation or removal.
    base.Diff(base, base);
    EXPECT_EQ(Kinds(base.GetObjectStates()), "dd");
    GameStateSnapshot alias = current;
    // Here the output is the newer snapshot, and the result must match the one written to a
    // separate object, sequence included.
    alias.Diff(alias, Snapshot(1, {0}, {2, 3}));
    EXPECT_TRUE(alias == expected);
}

// What the builder sends: a client that holds the base and applies the changes as a client does
// (a difference added, a new record taken whole, a destroyed one forgotten) holds the current
// snapshot, its absolute fields included, though unchanged records were left out.
TEST_F(SnapshotDiffTest, AppliedChangesLeaveTheHolderOfTheBaseWithTheCurrentSnapshot)
{
    std::mt19937 random(2026);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    for (int round = 0; round < 200; ++round) {
        GameStateSnapshot base;
        GameStateSnapshot current;
        for (int id = 0; id < 30; ++id) {
            // Presence is drawn separately for each side, so about 16 ids in 100 are created, 16
            // destroyed, 64 shared and 4 in neither.
            const bool inBase = chance(80);
            const bool inCurrent = chance(80);
            HeroState was = Hero(id, 50, 10.0f, 1, 5);
            // The newer state starts as a copy, and each field changes by a chance of its own.
            // Many shared records therefore stay equal and have to be left out of the changes.
            HeroState now = was;
            // Steps of 0.25 are exact in a float, so the base plus the difference gives back the
            // very same position. The step may also be 0, which is no change.
            if (chance(30))
                now.SetPositionX(was.GetPositionX() + 0.25f * static_cast<float>(random() % 9));
            // The owner goes from 0 to 1 while the numbers may stay equal, a change that only the
            // packed field shows.
            if (chance(20))
                now.SetPacked(ObjectState::Pack(Flag("NO_FLAG"), 10, 1, 0));
            if (chance(20))
                now.SetCanAct(0);
            if (chance(20))
                now.SetEnergy(33.0f);
            if (chance(20))
                now.SetExperience(8);
            if (inBase) {
                base.AddHeroState(was);
                // Stored by its object part, so one draw serves both lists.
                base.AddObjectState(was);
            }
            if (inCurrent) {
                current.AddHeroState(now);
                current.AddObjectState(now);
            }
        }
        GameStateSnapshot changes;
        current.DiffChanges(changes, base);
        // These maps play the client: they start with the base's records by id and are then given
        // nothing but the changes.
        std::map<int, HeroState> heroes;
        std::map<int, ObjectState> objects;
        for (const HeroState& record : base.GetHeroStates())
            heroes[record.GetObjectId()] = record;
        for (const ObjectState& record : base.GetObjectStates())
            objects[record.GetObjectId()] = record;
        // Generic, so that heroes and objects follow the same rules. The destroy flag is tested
        // first, because such a record must neither be added to a held one nor stored as new.
        auto apply = [this](auto& held, const auto& record) {
            auto found = held.find(record.GetObjectId());
            if (record.GetRecordFlag() == Flag("FLAG_DESTROY_UNIT"))
                held.erase(record.GetObjectId());
            else if (found == held.end())
                held[record.GetObjectId()] = record;
            else
                found->second += record;
        };
        for (const HeroState& record : changes.GetHeroStates())
            apply(heroes, record);
        for (const ObjectState& record : changes.GetObjectStates())
            apply(objects, record);
        // Equal sizes rule out a destroyed record that stayed behind and a created one that never
        // arrived. The loops below then look up each expected id.
        ASSERT_EQ(heroes.size(), current.GetHeroStates().size());
        ASSERT_EQ(objects.size(), current.GetObjectStates().size());
        for (const HeroState& expected : current.GetHeroStates()) {
            const HeroState& held = heroes.at(expected.GetObjectId());
            // A created record keeps the create flag in its packed field and so need not equal the
            // current one as a whole; the lines below check its parts.
            EXPECT_TRUE(held == expected || held.GetRecordFlag() == Flag("FLAG_CREATE_UNIT"));
            // Drops the flag byte below and the cells byte above, which leaves type and owner:
            // type 10 with owner 1 gives 0x010A.
            EXPECT_EQ(held.GetPacked() >> 8 & 0xFFFFu, expected.GetPacked() >> 8 & 0xFFFFu);
            // The client gets whole fields from the record sent, since += takes them from its
            // second operand. Plain subtraction would have put the base's in there, so the merge
            // has to fill in the current ones.
            EXPECT_EQ(held.GetCanAct(), expected.GetCanAct());
            EXPECT_EQ(held.GetEnergy(), expected.GetEnergy());
            EXPECT_EQ(held.GetExperience(), expected.GetExperience());
        }
        for (const ObjectState& expected : current.GetObjectStates()) {
            const ObjectState& held = objects.at(expected.GetObjectId());
            EXPECT_EQ(held.GetPositionX(), expected.GetPositionX());
            EXPECT_EQ(held.GetPlayerId(), expected.GetPlayerId());
            EXPECT_EQ(held.GetCanAct(), expected.GetCanAct());
        }
        if (HasFailure())
            break;
    }
}

TEST_F(SnapshotDiffTest, ChangesLeaveOutOnlyRecordsThatChangeNothing)
{
    const GameStateSnapshot base = Snapshot(1, {0, 1}, {2, 3, 4});
    // Two heroes and three objects: the count covers both lists.
    EXPECT_EQ(Snapshot(2, {0, 1}, {2, 3, 4}).GetRecordCount(), 5u);
    GameStateSnapshot changes;
    Snapshot(2, {0, 1}, {2, 3, 4}).DiffChanges(changes, base);
    EXPECT_EQ(changes.GetRecordCount(), 0u);
    // The sequence is set even when no record is left, because an empty difference is still sent
    // and answered.
    EXPECT_EQ(changes.GetId(), 2);

    GameStateSnapshot current = Snapshot(2, {0}, {2, 3, 5});
    // Index 1 is object 3, which equals the base's except for the speed set next.
    ObjectState notANumber = current.GetObjectStates()[1];
    notANumber.SetSpeed(std::nanf(""));
    // Put together record by record with object 3 replaced, its ids still ascending.
    GameStateSnapshot withNan;
    withNan.SetId(2);
    withNan.AddHeroState(current.GetHeroStates()[0]);
    withNan.AddObjectState(current.GetObjectStates()[0]);
    withNan.AddObjectState(notANumber);
    withNan.AddObjectState(current.GetObjectStates()[2]);
    // NaN minus a number is NaN and not 0, so object 3 counts as changed although its other fields
    // are equal.
    withNan.DiffChanges(changes, base);
    // Hero 1 and object 4 went, object 5 came, object 3's speed is no number; hero 0 and object 2 are as they were.
    EXPECT_EQ(Ids(changes.GetHeroStates()), std::vector<int>({1}));
    EXPECT_EQ(Kinds(changes.GetHeroStates()), "x");
    EXPECT_EQ(Ids(changes.GetObjectStates()), std::vector<int>({3, 4, 5}));
    EXPECT_EQ(Kinds(changes.GetObjectStates()), "dxc");
}

TEST_F(SnapshotDiffTest, SnapshotsCompareBySequenceAndEveryRecord)
{
    const GameStateSnapshot snapshot = Snapshot(3, {0, 1}, {2, 3, 4});
    GameStateSnapshot copy = snapshot;
    EXPECT_TRUE(copy == snapshot);
    copy.SetId(4);
    EXPECT_FALSE(copy == snapshot);
    GameStateSnapshot changed = Snapshot(3, {0, 1}, {2, 3});
    // Object 4 again, with health 49 in place of 50: one field of one record makes the snapshots
    // differ.
    changed.AddObjectState(Unit(4, ObjectState::Pack(Flag("NO_FLAG"), 6, 1, 3), 49, 4.0f, 0.0f));
    EXPECT_FALSE(changed == snapshot);
    // One hero fewer, although the hero that remains is equal.
    EXPECT_FALSE(Snapshot(3, {0}, {2, 3, 4}) == snapshot);
    copy.Clear();
    // Clearing resets the sequence too, to the -1 that no built snapshot carries.
    EXPECT_EQ(copy.GetId(), -1);
    EXPECT_EQ(copy.GetRecordCount(), 0u);
}

TEST_F(SnapshotDiffTest, TheWholeSnapshotWritesSequenceThenBothCountedLists)
{
    const GameStateSnapshot snapshot = Snapshot(6, {0}, {2, 3});
    tessel::BitStream stream;
    snapshot.WriteBits(stream);
    stream.Assign(stream.GetData());
    // The order is sequence, hero count, heroes, object count, objects. The hero and object
    // records are read by position alone, so a reader must follow this order and these counts
    // exactly.
    EXPECT_EQ(stream.ReadInt(), 6);
    EXPECT_EQ(stream.ReadInt(), 1);
    HeroState hero;
    hero.ReadBits(stream);
    ExpectSameHeroFields(hero, snapshot.GetHeroStates()[0]);
    EXPECT_EQ(stream.ReadInt(), 2);
    for (const ObjectState& expected : snapshot.GetObjectStates()) {
        ObjectState record;
        record.ReadBits(stream);
        ExpectSameFields(record, expected);
    }
    // Nothing may be left over: reading the lists as counted ends exactly at the last bit written.
    EXPECT_EQ(stream.GetCursor(), stream.GetEnd());
}

}  // namespace
