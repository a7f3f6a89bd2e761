#!/usr/bin/env bash
# The maker's web pages in a real browser (headless Chromium, local files only, no network): the
# gradable page shows one answer box per clue, submits exactly the fields its answer data names,
# and every typed text shows as text, never as markup. Exits 77 (skipped) without Chromium.
set -u
writer=$1
browser=$(command -v chromium || command -v chromium-browser) || {
    echo "SKIPPED: chromium is not installed"
    exit 77
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$writer" "$work" || fail "the web pages were not written"
[ -s "$work/FORM.HTM" ] && [ -s "$work/PAGE.HTM" ] || fail "a web page is missing"

# A copy of the page with a script after it that reports what the browser made of it; the report
# lands in the DOM that --dump-dom prints.
probe='
<script>
const lines = [];
const form = document.forms[0];
const texts = form ? [...form.querySelectorAll("input[type=text]")] : [];
texts.forEach(box => { box.value = "X"; });
lines.push("boxes=" + texts.map(box => box.name).join(","));
lines.push("sizes=" + texts.map(box => box.size + "/" + box.maxLength).join(","));
lines.push("submitted=" + (form ? [...new FormData(form).keys()].join(",") : ""));
const answers = [...document.querySelectorAll("p")].filter(p => p.textContent.startsWith(" Answer = "));
lines.push("data=" + answers.map(p => {
    const clue = p.previousElementSibling ? p.previousElementSibling.textContent : "";
    const number = clue.match(/^\s*(\d+)\. /);
    return number ? number[1] : "?";
}).join(","));
lines.push("title=" + document.title);
lines.push("bold=" + [...document.querySelectorAll("b")].map(b => b.textContent.trim()).join(","));
lines.push("clue_shown=" + document.body.textContent.includes("A <b>& pet that \"purrs\""));
lines.push("key_shown=" + /1\. CAT/.test(document.body.textContent));
const report = document.createElement("pre");
report.id = "probe";
report.textContent = "\n" + lines.join("\n") + "\n";
document.body.appendChild(report);
</script>'

facts() {
    local page=$1
    cp "$work/$page" "$work/probe-$page"
    printf '%s\n' "$probe" >>"$work/probe-$page"
    timeout 120 "$browser" --headless --no-sandbox --disable-gpu --disable-background-networking \
        --disable-component-update --disable-sync --no-first-run --user-data-dir="$work/profile" \
        --dump-dom "file://$work/probe-$page" 2>/dev/null |
        sed -n '/<pre id="probe">/,/<\/pre>/p' | sed -e 's/<[^>]*>//g' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g'
}
expect() {
    local all=$1 line=$2
    printf '%s\n' "$all" | grep -qxF -- "$line" || fail "expected '$line' in: $all"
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

page=$(facts PAGE.HTM)
[ -n "$page" ] || fail "the browser gave no report for PAGE.HTM"
expect "$page" "boxes="
expect "$page" "title=Pets & <Friends>"
expect "$page" "bold="
expect "$page" "clue_shown=true"
expect "$page" "key_shown=true"
echo "web pages: 2 passed, 0 failed"
