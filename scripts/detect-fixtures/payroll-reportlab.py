"""An HR payroll record drawn with ReportLab's canvas: a table whose header row labels its columns,
an account number set with wide letter spacing, a card number set one group per boxed cell, a
masked card, and traps (amounts, dates, reference and VAT numbers) that are no personal values."""
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfgen import canvas

c = canvas.Canvas(sys.argv[1], pagesize=A4)
c.setTitle("Payroll record")
W, H = A4
y = H - 60


def text(x, y, s, size=10, font="Helvetica", space=0):
    t = c.beginText(x, y)
    t.setFont(font, size)
    t.setCharSpace(space)
    t.textOut(s)
    c.drawText(t)


text(50, y, "Northgate Holdings Ltd - Payroll record, March 2024", 14, "Helvetica-Bold")
y -= 22
text(50, y, "Company No. 04512345   VAT reg. no. GB 123 4567 89   Payroll ref 912-93-1234")
y -= 30

# A table: the labels are in the header row only.
cols = [50, 170, 280, 380, 470]
header = ["Employee", "NHS number", "NI number", "Sort code", "Account number"]
rows = [
    ["A. Okafor", "943 476 5919", "JG 10 37 22 B", "20-45-77", "55779911"],
    ["R. Fitzwilliam", "401 023 2137", "AB 12 34 56 C", "40-47-84", "31926819"],
    ["H. Lindqvist", "450 557 7104", "CE 45 67 89 D", "30-96-26", "87654321"],
]
for x, h in zip(cols, header):
    text(x, y, h, 9, "Helvetica-Bold")
c.line(50, y - 4, 545, y - 4)
for r in rows:
    y -= 16
    for x, v in zip(cols, r):
        text(x, y, v, 9)
y -= 14
c.line(50, y, 545, y)
y -= 18
text(50, y, "Gross pay 3,250.00   Tax 412.60   Net pay 2,837.40   Paid 28/03/2024")

# Letter-spaced: the producer sets each character apart (Tc), as headings and forms often are.
y -= 36
text(50, y, "Expenses paid to account", 10)
text(200, y, "54252334", 10, "Courier", 6)
y -= 18
text(50, y, "Pension fund IBAN", 10)
text(200, y, "GB82 WEST 1234 5698 7654 32", 10, "Helvetica", 2.5)

# A card number in four boxed cells, and masked cards.
y -= 36
text(50, y, "Company card")
for i, group in enumerate(["4000", "0566", "5566", "5556"]):
    x = 150 + i * 60
    c.rect(x - 4, y - 4, 48, 16)
    text(x, y, group)
y -= 22
text(50, y, "Fuel card XXXXXXXXXXXX1234 (expires 09/27)")
y -= 16
text(50, y, "Travel booked on Visa ending in 4242, invoice INV-2024-000187")
y -= 16
text(50, y, "Helpdesk: freephone 0800 123 4567; member number 4401234567; claim no. 482 913 6620")
c.showPage()
c.save()
