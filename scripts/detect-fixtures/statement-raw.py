# A statement written as raw PDF: columns drawn one after another, labels drawn after their values,
# kerned TJ arrays, each digit of a card placed on its own, character spacing and horizontal scaling.
import zlib
ops = []
def text(x, y, s, size=10, font='F1'):
    ops.append(f"BT /{font} {size} Tf {x} {y} Td ({s}) Tj ET")
def tj(x, y, parts, size=10):
    arr = ' '.join(f"({p})" if isinstance(p, str) else str(p) for p in parts)
    ops.append(f"BT /F1 {size} Tf {x} {y} Td [{arr}] TJ ET")
text(50, 780, 'Eastgate Mutual - Current Account Statement', 14, 'F2')
# Values drawn before their labels.
text(170, 740, '73810554'); text(50, 740, 'Account number:')
text(170, 726, '60-83-71'); text(50, 726, 'Sort code:')
# A kerned e-mail and a name with character spacing.
tj(50, 700, ['Statements are sent to ', 'rhiannon.', -30, 'pryce@', 15, 'example.org'])
ops.append("BT /F1 10 Tf 1.5 Tc 50 686 Td (Account holder: Rhiannon Pryce) Tj ET")
# Card digits placed one by one, as some printers do.
card = '5425233430109903'
ops.append("BT /F1 10 Tf 50 660 Td (Card) Tj ET")
for i, d in enumerate(card):
    gap = 4 if i % 4 == 0 and i else 0
    ops.append(f"BT /F1 10 Tf {110 + i*6.2 + (i//4)*4} 660 Td ({d}) Tj ET")
# The table drawn column by column: dates, then descriptions, then amounts.
rows = [('02 Dec', 'Direct debit to Severn Water', '32.10'), ('05 Dec', 'Transfer to 20-45-77 55779911', '150.00'),
        ('09 Dec', 'Faster payment from GB33BUKB20201555555555', '420.00'), ('14 Dec', 'Call charges 020 7946 0321', '8.40')]
ops.append("BT /F2 10 Tf 50 620 Td (Date) Tj ET"); ops.append("BT /F2 10 Tf 120 620 Td (Details) Tj ET"); ops.append("BT /F2 10 Tf 460 620 Td (Amount) Tj ET")
for i, r in enumerate(rows): text(50, 604 - i*14, r[0])
for i, r in enumerate(rows): text(120, 604 - i*14, r[1])
for i, r in enumerate(rows): text(460, 604 - i*14, r[2])
# Horizontal scaling on a line with a phone number and an NI number.
ops.append("BT /F1 10 Tf 80 Tz 50 520 Td (Helpline for queries about this account: 0161 496 0123.  NI: JG 10 37 22 B) Tj ET")
content = '\n'.join(ops).encode('latin-1')
objs = []
objs.append(b"<< /Type /Catalog /Pages 2 0 R >>")
objs.append(b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
objs.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R /F2 5 0 R >> >> /Contents 6 0 R >>")
objs.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
objs.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>")
z = zlib.compress(content)
objs.append(b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(z) + z + b"\nendstream")
out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
offs = []
for i, o in enumerate(objs):
    offs.append(len(out)); out += b"%d 0 obj\n" % (i+1) + o + b"\nendobj\n"
x = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs)+1)
for o in offs: out += b"%010d 00000 n \n" % o
out += b"trailer\n<< /Size %d /Root 1 0 R /Info << /Producer (hand-written) >> >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs)+1, x)
import sys
open(sys.argv[1], 'wb').write(out)
