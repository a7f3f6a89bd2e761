// The user word list in the dictionary box: F1 adds the edit-box word, F2 opens the list "User
// words" where words are deleted, taken or skipped. A word added is saved to "USERWORD.DAT" at
// once; deletions are saved when the list is left with ESC, and given up when the box is left from
// the list with F4 (take the word) or F5 (skip it). Another copy of the program may have changed
// the file since this one read it, so a save makes this copy's change to the list as the file
// holds it then, and the list here becomes the file's. A list left unchanged leaves the file
// alone, and a list read only in part may not be changed.
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file/update.h"
#include "dictionary/dictionary_box.h"
#include "dictionary/user_words.h"
#include "kit/boxes.h"
#include "kit/colours.h"
#include "kit/key_codes.h"
#include "kit/screen_text.h"
#include "kit/text_util.h"
#include "puzzle/error_hook.h"
#include "puzzle/file_notice.h"

namespace lm {

namespace {

constexpr int LINE_COL = 55;
constexpr int LINE_WIDTH = 20;
constexpr int SCROLL_MARK_COL = 75;
constexpr char SCROLL_THUMB = static_cast<char>(219);
constexpr char SCROLL_TRACK = static_cast<char>(176);
constexpr int PAGE_STEP = LIST_LINES;
constexpr int FULL_MESSAGE_COL = 7;

// A list read only in part is never saved: the words past the limit would be lost. True when the
// change is refused (the user has been told).
bool refuse_change_to_partial_list(DictionaryBox& box) {
    if (!box.state.user_word_list_partial) return false;
    show_file_notice(box.state, {"The user word list is too long to change here:",
                                 USER_WORD_FILE + " is longer than the program can read whole.",
                                 "The file is left as it is; the words read from it are still known."});
    return true;
}

void show_list_full(DictionaryBox& box) {
    const int row = box.box_row + 2;
    use_colors(box.state, 15, 1, 0, 7);
    print_at(row, FULL_MESSAGE_COL, "***USER LIST FULL***");
    sound_alert();
    key_wait();
    use_colors(box.state, 15, 1, 7, 0);
    print_at(row, FULL_MESSAGE_COL, blanks(LINE_WIDTH));
}

// A save of a change to the list: what the file held, and the list made of it.
struct UserWordSave {
    FileUpdateOutcome outcome = FileUpdateOutcome::NotRead;
    int error = 0;           // the first error of a save that failed
    bool held_whole = true;  // false: the file is longer than the program reads, and was left
    ChangedUserWords changed;
};

// Makes the change to the file's list under the handler that keeps the first error. A change that
// changes nothing in the file's list (the word added is there already, the word deleted gone) writes
// nothing.
UserWordSave save_change(SharedState& state, const std::string& common_part, const UserWordChange& change) {
    UserWordSave save;
    FileUpdate update{USER_WORD_FILE, USER_WORD_FILE_READ_MAX,
                        [&](const std::string& bytes) -> std::optional<std::string> {
                            save.held_whole = user_word_file_held_whole(bytes);
                            if (!save.held_whole) return std::nullopt;
                            const UserWordList now = parse_user_words(common_part + user_word_text_of_file(bytes));
                            save.changed = change_user_words(now, change);
                            if (save.changed.words == now.words) return std::nullopt;
                            return user_word_file_bytes(save.changed.words);
                        }};
    // Another program that holds the file is waited for a few seconds, and the user sees why.
    std::optional<WaitNotice> waiting;
    update.waiting = [&] {
        waiting.emplace(state, std::vector<std::string>{"Waiting for " + USER_WORD_FILE + ",",
                                                        "which another program is using ..."});
    };
    state.disk_error_choice = 0;
    {
        ErrorHandlerScope keep_error(ERROR_HANDLER_USER_WORD_FILE);
        save.outcome = file_update(update);
    }
    waiting.reset();
    save.error = state.disk_error_choice != 0 ? int{state.disk_error_choice} : int{ERR_DEVICE_IO};
    state.disk_error_choice = 0;
    return save;
}

// What the user is told when the file was not changed as asked, and whether the list here is the
// file's new one all the same (written in full, though maybe not yet safe on the disk).
bool tell_unsaved_change(DictionaryBox& box, const UserWordSave& save) {
    const std::string cause = error_text(save.error) + ".";
    const std::string waited =
        "locked for more than " + std::to_string(static_cast<int>(FILE_UPDATE_WAIT_SECONDS)) + " seconds.";
    switch (save.outcome) {
        case FileUpdateOutcome::EndAsked: return false;  // the run ends at the next key poll
        case FileUpdateOutcome::FileBusy:
            show_file_notice(box.state, {"The user word list was not changed:",
                                         "another program kept " + USER_WORD_FILE + " " + waited,
                                         "The file is left as it is; try again once it is let go."});
            return false;
        case FileUpdateOutcome::FolderBusy:
            show_file_notice(box.state, {"The user word list was not changed:",
                                         USER_WORD_FILE + " is a link that leads nowhere, and another copy",
                                         "of the program kept the folder " + waited,
                                         "The link is left as it is; try again once it is let go."});
            return false;
        case FileUpdateOutcome::NotRead:
            show_file_notice(box.state, {"The user word list was not changed:", USER_WORD_FILE + " could not be read.",
                                         cause, "The file is left as it is; put the cause right and try again."});
            return false;
        case FileUpdateOutcome::NotMadeSafe:
            show_file_notice(box.state, {"The user word list was written to " + USER_WORD_FILE + " but not finished:",
                                         cause, "The file holds the new list, but it may not be safe on the disk."});
            return true;
        case FileUpdateOutcome::PartlyWritten:
            show_file_notice(box.state, {"The user word list could not be saved to " + USER_WORD_FILE + ":", cause,
                                         "The file may now hold part of the new list and part of the old.",
                                         "The list here stays as it was; put the cause right and try again."});
            return false;
        default:
            show_file_notice(box.state, {"The user word list could not be saved to " + USER_WORD_FILE + ":", cause,
                                         "The list stays as it was; put the cause right and try again."});
            return false;
    }
}

// The change made to the file's list, which the list here then shows, the other copies' changes
// included; a list that could not be saved stays as it was here too, so the same change can be
// made again once the cause is put right.
void save_user_words(DictionaryBox& box, const UserWordChange& change) {
    if (refuse_change_to_partial_list(box)) return;
    const std::string common_part = parse_user_words(box.known_words).common_part;
    const UserWordSave save = save_change(box.state, common_part, change);
    if (!save.held_whole) {
        box.state.user_word_list_partial = true;
        refuse_change_to_partial_list(box);
        return;
    }
    const bool saved = save.outcome == FileUpdateOutcome::Changed || save.outcome == FileUpdateOutcome::LeftAlone;
    if (saved || tell_unsaved_change(box, save))
        box.known_words = common_part + user_word_line(save.changed.words);
    if (save.outcome == FileUpdateOutcome::LeftAlone && save.changed.full) show_list_full(box);
}

void draw_user_words_frame(DictionaryBox& box) {
    const int r = box.box_row;
    draw_double_box(54, r + 1, 22, 10);
    print_at(r + 1, 59, framed_caption("User words"));
    print_at(r + 10, 58, framed_caption("[DEL]  [ESC]"));
}

void show_user_words(DictionaryBox& box, const UserWordList& list) {
    const int count = static_cast<int>(list.words.size());
    if (count != 0) box.thumb_row = box.user_list_top * LIST_LINES / count;
    for (int i = 0; i < LIST_LINES; ++i) {
        const int index = box.user_list_top + i;
        const int row = box.box_row + 2 + i;
        use_list_line_colors(box, i == 0);
        // A word from a damaged file could hold control bytes, which would move the cursor instead.
        const std::string word = index < count ? list.words[static_cast<size_t>(index)] : std::string();
        print_at(row, LINE_COL, blank_control_bytes(fitted(word, LINE_WIDTH)));
        use_colors(box.state, 15, 6, 0, 7);
        print_at(row, SCROLL_MARK_COL, i == box.thumb_row ? SCROLL_THUMB : SCROLL_TRACK);
    }
}

// The list opens on the first word that is not below the edit-box word; an empty box, or a word
// after the last, keeps the place where the list was left.
void place_list_top(DictionaryBox& box, const UserWordList& list) {
    if (box.box_text.empty()) return;
    for (size_t i = 0; i < list.words.size(); ++i) {
        if (!text_less(list.words[i], box.box_text)) {
            box.user_list_top = static_cast<int>(i);
            return;
        }
    }
}

// The list as shown while it is edited, and the words deleted from it, which ESC saves.
struct UserListEdit {
    UserWordList list;
    std::vector<std::string> deleted;
};

void delete_top_word(UserListEdit& edit, int top) {
    std::vector<std::string>& words = edit.list.words;
    edit.deleted.push_back(words[static_cast<size_t>(top)]);
    words.erase(words.begin() + top);
}

// ESC: the suggestion list again, and the list saved when a word was deleted.
ListExit close_user_words(DictionaryBox& box, const UserListEdit& edit) {
    use_box_colors(box);
    draw_suggestion_frame(box);
    show_suggestions(box);
    box.legend_mode = LegendMode::EditBox;
    show_box_legend(box);
    if (!edit.deleted.empty()) save_user_words(box, {.added = {}, .deleted = edit.deleted});
    return ListExit::BackToEditBox;
}

// One key of the list; true when the list has ended (exit tells how).
bool user_list_key(DictionaryBox& box, UserListEdit& edit, const ListKey& key, ListExit& exit) {
    const std::vector<std::string>& words = edit.list.words;
    const int count = static_cast<int>(words.size());
    int& top = box.user_list_top;
    if (!key.extended) {
        if (key.code != KEY_ESC) return false;
        exit = close_user_words(box, edit);
        return true;
    }
    switch (key.code) {
        case scan::F1 + 3:  // F4: the top line's word
            box.word = returned_word(top < count ? words[static_cast<size_t>(top)] : "");
            box.result = DICTIONARY_USE_WORD;
            box.leave_box = true;
            exit = ListExit::ReturnFromBox;
            return true;
        case scan::F1 + 4:  // F5: skip the word
            box.leave_box = true;
            exit = ListExit::ReturnFromBox;
            return true;
        case scan::UP:
            if (top > 0) --top;
            break;
        case scan::DOWN:
            if (top < count - 1) ++top;
            break;
        case scan::PGUP: top = top > PAGE_STEP ? top - PAGE_STEP : 0; break;
        case scan::PGDN:
            if (top < count - PAGE_STEP) top += PAGE_STEP;
            break;
        case scan::DEL:
            if (top < count && !refuse_change_to_partial_list(box)) delete_top_word(edit, top);
            break;
        default: return false;
    }
    show_user_words(box, edit.list);
    return false;
}

}  // namespace

void add_user_word(DictionaryBox& box) {
    finish_box_edit(box);
    const UserWordList list = parse_user_words(box.known_words);
    const NewUserWord verdict = check_new_user_word(box.box_text, box.known_words, list);
    if (verdict == NewUserWord::Refused || refuse_change_to_partial_list(box)) return;
    if (verdict == NewUserWord::Full) {
        show_list_full(box);
        return;
    }
    save_user_words(box, {.added = box.box_text, .deleted = {}});
}

ListExit edit_user_words(DictionaryBox& box) {
    finish_box_edit(box);
    UserListEdit edit{parse_user_words(box.known_words), {}};
    place_list_top(box, edit.list);
    use_frame_foreground(box, true);
    draw_user_words_frame(box);
    use_frame_foreground(box, false);
    draw_word_box(box);
    show_user_words(box, edit.list);
    box.legend_mode = LegendMode::Lists;
    show_box_legend(box);
    if (in_color(box.state)) screen_color(15);
    for (;;) {
        ListExit exit = ListExit::BackToEditBox;
        if (user_list_key(box, edit, read_list_key(), exit)) return exit;
    }
}

}  // namespace lm
