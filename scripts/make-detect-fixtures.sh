#!/usr/bin/env bash
# Makes the detection fixtures: small PDFs written by the producers users' documents come from
# (an office suite from .odt and .docx, pdfTeX, LuaTeX, a browser's print-to-PDF, groff through
# Ghostscript, a filled form). The outputs are committed; run this only to remake them.
# The producers are heavy, so they are installed here when missing, not by install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
src=scripts/detect-fixtures
out=app/detect/fixtures
mkdir -p "$out"

need=()
command -v soffice >/dev/null || need+=(libreoffice-writer-nogui)
command -v pdflatex >/dev/null || need+=(texlive-latex-base lmodern)
command -v lualatex >/dev/null || need+=(texlive-luatex)
groff -ms -Tps </dev/null >/dev/null 2>&1 || need+=(groff) # groff-base alone lacks the ms macros
command -v ps2pdf >/dev/null || need+=(ghostscript)
command -v chromium >/dev/null || need+=(chromium)
fc-list | grep -q DejaVuSerif || need+=(fonts-dejavu-core)
if ((${#need[@]})); then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" # LibreOffice and Chromium keep their profiles here, not in the user's.
mkdir -p "$HOME"

# Office suite: the HTML letter saved as .odt and as .docx, each then exported to PDF.
cp "$src/statement.html" "$work/"
soffice --headless --convert-to odt:writer8 --outdir "$work" "$work/statement.html" >/dev/null
soffice --headless --convert-to 'docx:MS Word 2007 XML' --outdir "$work" "$work/statement.odt" >/dev/null
mkdir -p "$work/odt" "$work/docx"
soffice --headless --convert-to pdf:writer_pdf_Export --outdir "$work/odt" "$work/statement.odt" >/dev/null
soffice --headless --convert-to pdf:writer_pdf_Export --outdir "$work/docx" "$work/statement.docx" >/dev/null
cp "$work/odt/statement.pdf" "$out/office-odt.pdf"
cp "$work/docx/statement.pdf" "$out/office-docx.pdf"

# Browser print-to-PDF of the same letter, from the local file only.
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/chromium" --no-pdf-header-footer \
  --print-to-pdf="$out/browser.pdf" "file://$work/statement.html" 2>/dev/null

# TeX: pdfTeX with Type 1 fonts (kerning, ligatures, a table, a run at 30 degrees); LuaTeX with a
# TrueType font embedded as a CID font.
(cd "$work" && cp "$OLDPWD/$src/letter-pdftex.tex" "$OLDPWD/$src/letter-luatex.tex" . \
  && pdflatex -interaction=batchmode letter-pdftex.tex >/dev/null \
  && lualatex -interaction=batchmode letter-luatex.tex >/dev/null)
cp "$work/letter-pdftex.pdf" "$out/pdftex.pdf"
cp "$work/letter-luatex.pdf" "$out/luatex.pdf"

# groff through Ghostscript: justified text set word by word.
groff -Tps -ms "$src/memo.ms" | ps2pdf - "$out/groff.pdf"

# A filled form with annotations (pdf-lib), and the same page turned by /Rotate 90.
node "$src/forms.mjs" "$out/form.pdf"
qpdf --rotate=+90 "$out/form.pdf" "$out/form-rotated.pdf"

ls -l "$out"
