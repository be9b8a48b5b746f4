#!/usr/bin/env bash
# Makes the fixtures for names, postal addresses and dates of birth, from producers the other
# detection fixtures do not use: a Qt WebKit HTML printer, librsvg through Cairo, enscript's PostScript
# through Ghostscript, MuPDF's page builder with separate text objects, and hand-written PostScript
# forms through Ghostscript (a label over each field, columns whose lines do not share baselines). The outputs are committed;
# run this only to remake them. The producers are installed here when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
src=scripts/detect-fixtures
out=app/detect/fixtures
mkdir -p "$out"

need=()
command -v wkhtmltopdf >/dev/null || need+=(wkhtmltopdf)
command -v rsvg-convert >/dev/null || need+=(librsvg2-bin)
command -v enscript >/dev/null || need+=(enscript)
command -v ps2pdf >/dev/null || need+=(ghostscript)
command -v mutool >/dev/null || need+=(mupdf-tools)
fc-list | grep -q DejaVuSans || need+=(fonts-dejavu-core)
if ((${#need[@]})); then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# A payslip with a label column, an address block and a table headed "Name" / "Date of birth".
wkhtmltopdf --quiet "$src/personal-payslip.html" "$out/personal-wkhtml.pdf"

# A letter drawn by librsvg and written by Cairo, one text element a line: an address block, a
# salutation, a signature.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN { print "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"595\" height=\"842\"><rect width=\"595\" height=\"842\" fill=\"white\"/>" }
  { gsub(/&/, "\\&amp;"); gsub(/</, "\\&lt;"); if (length($0)) printf "<text x=\"56\" y=\"%d\" font-family=\"DejaVu Sans\" font-size=\"11\">%s</text>\n", 70 + NR * 16, $0 }
  END { print "</svg>" }' "$src/personal-letter.txt" > "$work/letter.svg"
rsvg-convert -f pdf -o "$out/personal-cairo.pdf" "$work/letter.svg"

# A referral note through enscript's PostScript and Ghostscript.
enscript --quiet --no-header --font=Courier10 -o - "$src/personal-referral.txt" | ps2pdf - "$out/personal-enscript.pdf"

# A form whose labels and values are separate text objects.
mutool create -o "$out/personal-mutool.pdf" "$src/personal-form.txt"

# Two forms that print each label over its field: a US wage statement with box codes ("e Employee's
# first name"), and a UK application with boxed dates, comb fields and an address under its label.
ps2pdf "$src/personal-wage-form.ps" "$out/personal-wage-form.pdf"
ps2pdf "$src/personal-permit-form.ps" "$out/personal-permit-form.pdf"

ls -l "$out"/personal-*
