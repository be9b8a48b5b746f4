"""A tenancy letter drawn with cairo in a narrow column, where values break at the line ends as a
narrow layout breaks them, and a two-column table with a masked card wrapped in its narrow cell."""
import sys

import cairo

W, H = 595, 842
surface = cairo.PDFSurface(sys.argv[1], W, H)
ctx = cairo.Context(surface)
ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
ctx.set_font_size(10)
y = 70


def show(x, s):
    ctx.move_to(x, y)
    ctx.show_text(s)


lines = [
    "Dear Ms Okafor,",
    "",
    "Thank you for your call. Please ring our lettings team on (0161)",
    "496 0000 during office hours, or your caseworker on +44",
    "(0)7700 900000. Statements go by e-mail to accounts@north-",
    "river.example.org, and your deposit reference is DPS-2024-7781.",
    "Rent of 1,250.00 is due on 1 April 2024. Pay to sort code 20-45-77",
    "12 Acacia Avenue is the address we hold. The account",
    "number 12345678 is the one we will use for refunds. Your card",
    "4111 1111 1111 1111 will not be charged. Or pay by IBAN GB29 NWBK",
    "6016 1331 9268 19 quoting your reference. Out of hours call the",
    "landline 01632 960123 or freephone 0808 157 0192.",
]
for s in lines:
    show(60, s)
    y += 14

y += 20
ctx.set_font_size(9)
table = [
    ("Payment method", "**** ****", "Amount 75.00"),
    ("", "**** 5678", ""),
    ("Holding deposit", "Bank transfer", "Amount 250.00"),
]
for a, b, d in table:
    show(60, a)
    show(200, b)
    show(300, d)
    y += 12
surface.finish()
