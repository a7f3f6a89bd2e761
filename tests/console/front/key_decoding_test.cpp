/*
 * Checks that keys become the console's key strings: fold_key handles named keys with modifiers
 * and fold_char handles character keys. glut_special_key and glut_char_key translate freeglut's
 * key values and modifier masks, and they are expected to give the same extended_key codes for the
 * same key and modifiers. One test builds and sets a Turkish LC_CTYPE first, so letter folding is
 * checked outside the default locale.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "console/front/key_decoding.h"
#include "console/front/window_keys.h"
#include "console/keys.h"
#include "support/built_locale.h"

#include <GL/freeglut.h>

namespace lm {
namespace {

// The fields go in the order shift, ctrl, alt; the mixed cases in the first test build their
// modifiers in that same order.
constexpr KeyModifiers NONE{};
constexpr KeyModifiers SHIFT{true, false, false};
constexpr KeyModifiers CTRL{false, true, false};
constexpr KeyModifiers ALT{false, false, true};

// Besides the extended codes, Tab, Enter, Esc and Backspace give plain control characters, and
// Ctrl leaves Enter as "\r".
TEST(KeyFolding, NamedKeysWithModifiersGiveThePcCodes) {
    struct Case {
        NamedKey key;
        KeyModifiers modifiers;
        std::string expected;
    } cases[] = {
        {NamedKey::F1, NONE, extended_key(59)},       {NamedKey::F10, NONE, extended_key(68)},
        {NamedKey::F11, NONE, extended_key(133)},     {NamedKey::F12, NONE, extended_key(134)},
        {NamedKey::F2, SHIFT, extended_key(85)},      {NamedKey::F11, SHIFT, extended_key(135)},
        {NamedKey::F1, CTRL, extended_key(94)},       {NamedKey::F5, CTRL, extended_key(98)},
        {NamedKey::F12, CTRL, extended_key(138)},     {NamedKey::F1, ALT, extended_key(104)},
        {NamedKey::F12, ALT, extended_key(140)},      {NamedKey::Left, CTRL, extended_key(115)},
        {NamedKey::Right, CTRL, extended_key(116)},   {NamedKey::Home, CTRL, extended_key(119)},
        {NamedKey::Up, NONE, extended_key(72)},       {NamedKey::PgDn, NONE, extended_key(81)},
        {NamedKey::Ins, NONE, extended_key(82)},      {NamedKey::Del, NONE, extended_key(83)},
        // Combinations the PC has no code for fall back to the key alone.
        {NamedKey::Up, SHIFT, extended_key(72)},      {NamedKey::Left, ALT, extended_key(75)},
        {NamedKey::Del, CTRL, extended_key(83)},
        // Alt wins over Ctrl, Ctrl over Shift.
        {NamedKey::F1, KeyModifiers{true, true, false}, extended_key(94)},
        {NamedKey::F1, KeyModifiers{false, true, true}, extended_key(104)},
        {NamedKey::Tab, NONE, "\t"},                  {NamedKey::Tab, SHIFT, extended_key(15)},
        {NamedKey::Enter, CTRL, "\r"},                {NamedKey::Esc, NONE, "\x1b"},
        {NamedKey::Backspace, NONE, "\b"},
    };
    // NamedKey and KeyModifiers have no printer here, so a failure shows the key as its number and
    // each modifier flag on its own.
    for (const auto& c : cases) {
        EXPECT_EQ(fold_key(c.key, c.modifiers), c.expected)
            << "key " << static_cast<int>(c.key) << " shift " << c.modifiers.shift << " ctrl " << c.modifiers.ctrl
            << " alt " << c.modifiers.alt;
    }
}

// fold_char takes a byte, so CP437 bytes above 127, such as 0x82, pass through unchanged when no
// modifier is held.
TEST(KeyFolding, CharacterKeysWithAltAndCtrl) {
    EXPECT_EQ(fold_char('a', NONE), "a");
    EXPECT_EQ(fold_char('a', ALT), extended_key(30));
    EXPECT_EQ(fold_char('Q', ALT), extended_key(16));
    EXPECT_EQ(fold_char('m', ALT), extended_key(50));
    EXPECT_EQ(fold_char('1', ALT), extended_key(120));
    EXPECT_EQ(fold_char('0', ALT), extended_key(129));
    EXPECT_EQ(fold_char('c', CTRL), "\x03");
    EXPECT_EQ(fold_char('-', ALT), "-");  // no Alt code: the character itself
    EXPECT_EQ(fold_char(0x82, NONE), "\x82");
}

// The terminal takes the character type from the user's locale; under a Turkish one the C
// library's toupper leaves 'i' as it is, and Alt+I and Ctrl+I must still be those keys.
TEST(KeyFolding, LettersFoldTheSameUnderATurkishLocale) {
    // The locale is built for the test; if that fails the test stops and shows the builder's
    // output.
    test::BuiltLocale turkish("tr_TR", "UTF-8");
    ASSERT_TRUE(turkish.built()) << turkish.output();
    ASSERT_NE(std::setlocale(LC_CTYPE, turkish.name().c_str()), nullptr);
    EXPECT_EQ(fold_char('i', ALT), extended_key(23));
    EXPECT_EQ(fold_char('i', CTRL), "\t");
    // For each letter, Ctrl gives upper - 'A' + 1 whatever the case, e.g. 'i' gives 9, the "\t"
    // checked above. Alt gives one code for both cases, and that code is never the plain letter.
    for (char upper = 'A'; upper <= 'Z'; ++upper) {
        const char lower = static_cast<char>(upper - 'A' + 'a');
        const std::string control(1, static_cast<char>(upper - 'A' + 1));
        EXPECT_EQ(fold_char(static_cast<uint8_t>(lower), CTRL), control) << lower;
        EXPECT_EQ(fold_char(static_cast<uint8_t>(upper), CTRL), control) << upper;
        EXPECT_EQ(fold_char(static_cast<uint8_t>(lower), ALT), fold_char(static_cast<uint8_t>(upper), ALT)) << lower;
        EXPECT_NE(fold_char(static_cast<uint8_t>(lower), ALT), std::string(1, lower)) << lower;
    }
}

// The codes match fold_key's, e.g. F1 with Alt gives 104 in both. A modifier key pressed alone
// gives an empty string, so nothing is queued.
TEST(WindowKeys, GlutKeysGiveThePcCodes) {
    EXPECT_EQ(glut_special_key(GLUT_KEY_F5, 0), extended_key(63));
    EXPECT_EQ(glut_special_key(GLUT_KEY_F1, GLUT_ACTIVE_ALT), extended_key(104));
    EXPECT_EQ(glut_special_key(GLUT_KEY_F5, GLUT_ACTIVE_CTRL), extended_key(98));
    EXPECT_EQ(glut_special_key(GLUT_KEY_F11, GLUT_ACTIVE_SHIFT), extended_key(135));
    EXPECT_EQ(glut_special_key(GLUT_KEY_LEFT, GLUT_ACTIVE_CTRL), extended_key(115));
    EXPECT_EQ(glut_special_key(GLUT_KEY_PAGE_DOWN, 0), extended_key(81));
    EXPECT_EQ(glut_special_key(GLUT_KEY_DELETE, 0), extended_key(83));
    EXPECT_EQ(glut_special_key(GLUT_KEY_SHIFT_L, GLUT_ACTIVE_SHIFT), "");

    // freeglut hands over 13, 27 and 8 as the characters themselves. Shift+Tab arrives as 9 with
    // the Shift mask and must give the same code as fold_key(Tab, SHIFT).
    EXPECT_EQ(glut_char_key('x', 0), "x");
    EXPECT_EQ(glut_char_key(13, 0), "\r");
    EXPECT_EQ(glut_char_key(27, 0), "\x1b");
    EXPECT_EQ(glut_char_key(8, 0), "\b");
    EXPECT_EQ(glut_char_key(9, GLUT_ACTIVE_SHIFT), extended_key(15));
    EXPECT_EQ(glut_char_key(127, 0), extended_key(83));  // freeglut reports Delete as 127
    // freeglut already turns Ctrl+A into 1; with the Ctrl mask still set, it must stay 1 and not
    // be folded a second time.
    EXPECT_EQ(glut_char_key(1, GLUT_ACTIVE_CTRL), "\x01");
    EXPECT_EQ(glut_char_key('a', GLUT_ACTIVE_ALT), extended_key(30));
    EXPECT_EQ(glut_char_key(0xE9, 0), "\x82");  // Latin-1 e acute is CP437 130
    EXPECT_EQ(glut_char_key(0xA4, 0), "");      // the currency sign has no CP437 glyph
}

}  // namespace
}  // namespace lm
