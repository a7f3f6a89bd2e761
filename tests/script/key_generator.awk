# The seeded random key sequences of the whole-program key tests (fuzz_keys_test.sh and
# soak_keys_test.sh): awk -v seed=N -v keys=K -v start=KIND -f key_generator.awk
# start: "new" (an empty directory: the new-file dialog opens at once), "list" (the file chooser
# opens), or "none" (no prepared opening: the keys alone decide how far the run gets).
function rnd() { state = (state * 16807) % 2147483647; return state / 2147483647 }
function pick(n) { return int(rnd() * n) }
function letter() { return substr("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", pick(52) + 1, 1) }
function word(n,   w, i) { w = ""; for (i = 0; i < n; i++) w = w letter(); return w }
function tabs(n,   t, i) { t = ""; for (i = 0; i < n; i++) t = t " TAB"; return t }
function add(token, weight) { count++; token_of[count] = token; total += weight; upto[count] = total }
function weighted(   r, i) { r = rnd() * total; for (i = 1; i < count; i++) if (r < upto[i]) break; return token_of[i] }
function one_of(list,   parts, n) { n = split(list, parts, "|"); return parts[pick(n) + 1] }
# A file name for the destination menu or a name prompt: plain, empty, too long, device-like or odd.
function odd_name() { return one_of("\"" word(1 + pick(8)) "\" ENTER|\"OUT\" ENTER|ENTER|\"ABCDEFGHIJKL\" ENTER|\"SCRN\" ENTER|\"LPT1\" ENTER|\"A B\" ENTER|\"..\" ENTER|\"CON\" ENTER|CODE:0 ENTER") }
# F5, odd options, F3, a destination and, for a file, its name.
function make_puzzle(   out, dest) {
    out = "F5 HOME \"" one_of("5|39|5|39|4|40|0|17") "\" ENTER"
    out = out tabs(pick(5)) " ENTER" tabs(pick(3)) " ENTER" tabs(pick(2)) " ENTER ENTER" tabs(pick(2)) " ENTER"
    out = out tabs(pick(5)) " ENTER HOME \"" one_of("0|99|0|99|1|5") "\" ENTER"
    out = out tabs(pick(2)) " ENTER" tabs(pick(2)) " ENTER" tabs(pick(2)) " ENTER" tabs(pick(2)) " F3"
    dest = 1 + pick(5)
    out = out " \"" dest "\""
    if (dest >= 3) out = out " " odd_name()
    if (dest == 2 || rnd() < 0.3) out = out " " one_of("ENTER|ESC|SPACE|F1|PGDN")
    return out
}
# Many entries at once, so that placement meets crowded grids and long lists.
function fill(   n, i, out) {
    n = 5 + pick(56); out = ""
    for (i = 0; i < n; i++) {
        out = out " \"" word(1 + pick(pick(3) == 0 ? 20 : 8)) "\" ENTER"
        out = out (pick(3) == 0 ? " ENTER" : " \"" word(1 + pick(10)) " " word(1 + pick(30)) "\" ENTER")
    }
    return substr(out, 2)
}
function typed(   r) {
    r = pick(6)
    if (r == 0) return "\"" word(1 + pick(20)) "\""
    if (r == 1) return "\"" word(1 + pick(6)) " " word(1 + pick(9)) "\""
    if (r == 2) return "\"" substr("0123456789", pick(10) + 1, 1) "\""
    if (r == 3) return "\"" one_of("5|39|0|99|40|4|60|61|1|2|3|255|-1") "\""
    if (r == 4) return "\"" one_of(".|,|-|'|!|?|;|:|/|(|)|\\\"|\\\\|*|@|#|_|+|=|~|`") "\""
    return "\"" letter() "\""
}
BEGIN {
    state = (seed * 7919) % 2147483646 + 1
    for (i = 0; i < 10; i++) rnd()
    add("ENTER", 14); add("TAB", 6); add("ESC", 0.8); add("SPACE", 2); add("BKSP", 2)
    add("F1", 1); add("F2", 1.5); add("F3", 2); add("F4", 1.5); add("F5", 2); add("F6", 1.5)
    add("F7", 1.5); add("F8", 1.5); add("F9", 1.5); add("F10", 1.5); add("F11", 1); add("F12", 1)
    add("CTRL+F1", 0.5); add("CTRL+F2", 0.5); add("CTRL+F5", 0.8); add("ALT+F1", 0.6)
    add("SHIFT+F1", 0.2); add("ALT+F5", 0.2); add("CTRL+LEFT", 0.3); add("CTRL+RIGHT", 0.3)
    add("UP", 3); add("DOWN", 3); add("LEFT", 3); add("RIGHT", 3); add("PGUP", 2); add("PGDN", 2)
    add("HOME", 1.5); add("END", 1.5); add("INS", 1.5); add("DEL", 1.5)
    add("@typed", 16); add("@code", 2); add("@scan", 0.4); add("@wait", 0.3); add("@snap", 0.5)
    add("@make", 1.2); add("@fill", 0.3)
    out = ""
    if (start == "new") out = "\"x\" ENTER \"" word(1 + pick(8)) "\" DOWN \"" word(pick(10)) "\" TAB ENTER F1"
    if (start == "list") out = "\"x\" ENTER " one_of("ENTER|DOWN ENTER|RIGHT ENTER|TAB \"" word(5) "\" TAB") " ENTER F1"
    if (start != "none") out = out " \"CAT\" ENTER \"a pet\" ENTER \"" word(5) "\" ENTER \"" word(12) "\" ENTER"
    print out
    for (k = 0; k < keys; k++) {
        t = weighted()
        if (t == "@typed") t = typed()
        else if (t == "@code") t = "CODE:" pick(256)
        else if (t == "@scan") t = "SCAN:" (1 + pick(255))
        else if (t == "@wait") t = "WAIT " (1 + pick(12))
        else if (t == "@snap") t = "SNAP"
        else if (t == "@make") t = make_puzzle()
        else if (t == "@fill") t = fill()
        print t
    }
}
