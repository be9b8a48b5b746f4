#!/usr/bin/env bash
# Makes the detection fixtures for values laid out the ways other producers set them: a payroll table
# from ReportLab, a narrow letter from cairo, an HTML form through WeasyPrint, a clinic letter
# written as a content stream by hand and built by MuPDF, and a statement written byte by byte as a
# PDF (its table drawn column by column, labels after their values, tracking and scaling left on). The outputs are committed; run this only to
# remake them. The producers are installed here when missing, not by install-deps.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
src=scripts/detect-fixtures
out=app/detect/fixtures
mkdir -p "$out"
py=/usr/bin/python3 # the system's Python, which the Debian packages below install into

need=()
$py -c 'import reportlab' 2>/dev/null || need+=(python3-reportlab)
$py -c 'import cairo' 2>/dev/null || need+=(python3-cairo)
command -v weasyprint >/dev/null || need+=(weasyprint)
command -v mutool >/dev/null || need+=(mupdf-tools)
fc-list | grep -q DejaVuSans || need+=(fonts-dejavu-core)
if ((${#need[@]})); then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

$py "$src/payroll-reportlab.py" "$out/reportlab.pdf"
$py "$src/letter-cairo.py" "$out/cairo.pdf"
weasyprint -q "$src/direct-deposit.html" "$out/weasyprint.pdf"
mutool create -o "$out/mupdf.pdf" "$src/clinic-mutool.txt"
$py "$src/statement-raw.py" "$out/raw.pdf"

ls -l "$out"
