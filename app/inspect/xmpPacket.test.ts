import { describe, expect, it } from 'vitest';
import { checkWellFormed, readXmpPacket } from './xmpPacket';

describe('checkWellFormed', () => {
  it.each([
    ['nested elements with attributes', '<a x="1"><b/><c>t</c></a>'],
    ['comments, instructions and CDATA', '<?xpacket begin=""?><a><!-- <b> --><![CDATA[<c>]]></a><?xpacket end="w"?>'],
    ['a ">" inside an attribute', '<a x="1>2"></a>'],
  ])('accepts %s', (_, xml) => expect(() => checkWellFormed(xml)).not.toThrow());

  it.each([
    ['an element left open', '<a><b></b>', 'ends inside <a>'],
    ['crossed closing tags', '<a><b></a></b>', 'closes <a> where <b> is open'],
    ['a tag cut short', '<a><b', 'broken tag'],
    ['no element at all', 'just text', 'holds no elements'],
  ])('rejects %s', (_, xml, reason) => expect(() => checkWellFormed(xml)).toThrow(reason));
});

describe('readXmpPacket', () => {
  it('reads properties written as elements, list items and attributes, entities decoded', () => {
    const xml = `<x:xmpmeta><rdf:RDF><rdf:Description xmp:CreatorTool="Tool &amp; Co" pdf:Producer="P">
      <dc:creator><rdf:Seq><rdf:li>Ann</rdf:li><rdf:li>Bo</rdf:li></rdf:Seq></dc:creator>
      <xmp:ModifyDate>2024-01-02</xmp:ModifyDate></rdf:Description></rdf:RDF></x:xmpmeta>`;
    expect(readXmpPacket(xml)).toEqual([
      { label: 'Author', value: 'Ann' },
      { label: 'Author', value: 'Bo' },
      { label: 'Creator tool', value: 'Tool & Co' },
      { label: 'Producer', value: 'P' },
      { label: 'Modified', value: '2024-01-02' },
    ]);
  });

  it('fails on a packet without metadata', () => {
    expect(() => readXmpPacket('<?xpacket begin=""?><?xpacket end="w"?>')).toThrow('holds no metadata');
  });
});
