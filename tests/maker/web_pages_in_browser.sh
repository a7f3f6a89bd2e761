#!/usr/bin/env bash
# The maker's web pages in a real browser (headless Chromium, local files only, no network): the
# gradable page shows one answer box per clue, submits exactly the fields its answer data names,
# every typed text shows as text, never as markup, and letters beyond ASCII show as typed. What is
# the teacher's alone (the answer data, the key) stays in the file but never shows: checked on the
# page's visible text twice, as the browser lays it out (innerText) and as it prints it (a PDF read
# back by pdftotext). Exits 77 (skipped) without Chromium.
set -u
. "$(dirname "$0")/../support/time_limit.sh"
writer=$1
browser=$(command -v chromium || command -v chromium-browser) || {
    echo "SKIPPED: chromium is not installed"
    exit 77
}
command -v pdftotext >/dev/null || {
    echo "SKIPPED: pdftotext is not installed"
    exit 77
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export LANG=C.UTF-8

"$writer" "$work" || fail "the web pages were not written"
for page in FORM.HTM PAGE.HTM SHEET.HTM; do
    [ -s "$work/$page" ] || fail "$page is missing"
    LC_ALL=C grep -q '[^[:print:][:space:]]' "$work/$page" && fail "$page holds bytes beyond ASCII"
done

accented="été à Noël, 5 £"

# A copy of the page with a script after it that reports what the browser made of it; the report
# lands in the DOM that --dump-dom prints. The visible text is taken before the report is added.
# The answer data are read back out of the page's comments, as the teacher's script reads the file.
probe='
<script>
const visible = document.body.innerText;
const lines = [];
const form = document.forms[0];
const texts = form ? [...form.querySelectorAll("input[type=text]")] : [];
texts.forEach(box => { box.value = "X"; });
lines.push("boxes=" + texts.map(box => box.name).join(","));
lines.push("sizes=" + texts.map(box => box.size + "/" + box.maxLength).join(","));
lines.push("submitted=" + (form ? [...new FormData(form).keys()].join(",") : ""));
const comments = [];
const walker = document.createTreeWalker(document, NodeFilter.SHOW_COMMENT);
while (walker.nextNode()) comments.push(walker.currentNode.data);
const hidden = new DOMParser().parseFromString(comments.join("\n"), "text/html");
const answers = [...hidden.querySelectorAll("p")].filter(p => p.textContent.startsWith(" Answer = "));
lines.push("data=" + answers.map(p => {
    const clue = p.previousElementSibling ? p.previousElementSibling.textContent : "";
    const number = clue.match(/^\s*(\d+)\. /);
    return number ? number[1] : "?";
}).join(","));
lines.push("title=" + document.title);
lines.push("bold=" + [...document.querySelectorAll("b")].map(b => b.textContent.trim()).join(","));
lines.push("clue_shown=" + visible.includes("A <b>& pet that \"purrs\""));
lines.push("accented_shown=" + visible.includes("ACCENTED"));
lines.push("answers_shown=" + /Answer =|Location =/.test(visible));
lines.push("key_shown=" + /1\. CAT|1\. A1|Grading key/.test(visible));
lines.push("key_in_comment=" + /1\. CAT|1\. A1/.test(comments.join("\n")) + "," + /Grading key/.test(comments.join("\n")));
lines.push("sheet_row_shown=" + visible.split("\n").some(l => /^ +1\. _{20} +2\. _{20} +3\. _{20}\s*$/.test(l)));
const report = document.createElement("pre");
report.id = "probe";
report.textContent = "\n" + lines.join("\n") + "\n";
document.body.appendChild(report);
</script>'
probe=${probe/ACCENTED/$accented}

chrome() {
    timeout 120 "$browser" --headless --no-sandbox --disable-gpu --disable-background-networking \
        --disable-component-update --disable-sync --no-first-run --user-data-dir="$work/profile" "$@" 2>/dev/null
}
facts() {
    local page=$1
    cp "$work/$page" "$work/probe-$page"
    printf '%s\n' "$probe" >>"$work/probe-$page"
    chrome --dump-dom "file://$work/probe-$page" |
        sed -n '/<pre id="probe">/,/<\/pre>/p' | sed -e 's/<[^>]*>//g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g'
}
# The page as the browser prints it, as text.
printed() {
    local page=$1
    chrome --print-to-pdf="$work/$page.pdf" --no-pdf-header-footer "file://$work/$page" >/dev/null
    [ -s "$work/$page.pdf" ] || fail "the browser printed no PDF of $page"
    pdftotext -layout "$work/$page.pdf" -
}
expect() {
    local all=$1 line=$2
    printf '%s\n' "$all" | grep -qxF -- "$line" || fail "expected '$line' in: $all"
}
# The printed page shows the accented clue as typed and nothing of the teacher's.
expect_printed() {
    local page=$1 text
    text=$(printed "$page")
    printf '%s\n' "$text" | grep -qF -- "$accented" || fail "$page does not print '$accented': $text"
    printf '%s\n' "$text" | grep -qE -- 'Answer =|Location =|Grading key|START OF CODE|1\. (CAT|A1)' &&
        fail "$page prints the teacher's data: $text"
    printf '%s\n' "$text"
}

form=$(facts FORM.HTM)
[ -n "$form" ] || fail "the browser gave no report for FORM.HTM"
expect "$form" "boxes=1,2,3"
expect "$form" "sizes=3/3,3/3,3/3"
expect "$form" "submitted=****YOU MUST FILL IN THIS AREA****,1,2,3"
expect "$form" "data=1,2,3"
expect "$form" "title=Pets & <Friends>"
expect "$form" "bold=1.,2.,3."
expect "$form" "clue_shown=true"
expect "$form" "accented_shown=true"
expect "$form" "answers_shown=false"
expect_printed FORM.HTM >/dev/null

page=$(facts PAGE.HTM)
[ -n "$page" ] || fail "the browser gave no report for PAGE.HTM"
expect "$page" "boxes="
expect "$page" "title=Pets & <Friends>"
expect "$page" "bold="
expect "$page" "clue_shown=true"
expect "$page" "accented_shown=true"
expect "$page" "key_shown=false"
expect "$page" "key_in_comment=true,true"
expect_printed PAGE.HTM >/dev/null

sheet=$(facts SHEET.HTM)
[ -n "$sheet" ] || fail "the browser gave no report for SHEET.HTM"
expect "$sheet" "accented_shown=true"
expect "$sheet" "sheet_row_shown=true"
expect "$sheet" "key_shown=false"
expect "$sheet" "key_in_comment=true,true"
sheet_text=$(expect_printed SHEET.HTM)
printf '%s\n' "$sheet_text" | grep -qE '1\. _{20} +2\. _{20} +3\. _{20}' ||
    fail "the printed answer sheet lost its columns: $sheet_text"
echo "web pages: 3 passed, 0 failed"
