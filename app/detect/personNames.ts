/**
 * People's names, found where a reader finds them: after a label (Name, Patient, Tenant, Signed…), in
 * a column headed by one, after a salutation or a title (Dear Ms…, Dr…), under a letter's sign-off,
 * and in running text where a known given name leads a run of capitalised words. A run that ends in
 * a word of streets, companies or headings ("Victoria Station", "Grace Period") is no name.
 */
import { columnHeading } from './columnHeading';
import { labelCore } from './formLabels';
import type { NameLexicon } from './nameLexicon';
import type { PageLine } from './pageLines';
import { type PersonalMatch, personalPreview } from './personalKinds';

const TITLE = String.raw`(?:Mr|Mrs|Ms|Miss|Mx|Dr|Prof|Professor|Sir|Dame|Lady|Lord|Rev|Revd)\.?`;
/** After a label, a title may be in capitals too ("MR J A SMITHSON"). */
const ANY_TITLE = String.raw`(?:${TITLE}|(?:MR|MRS|MS|MISS|MX|DR|PROF|SIR|DAME|LADY|LORD|REV|REVD)\.?)`;
const PARTICLE = String.raw`(?:de|van|von|der|den|da|di|du|la|le|bin|ibn|al|el|ter|dos|das)`;
/** A label for one part of a name: its value may be a single word ("Surname", "Last name"). */
const NAME_PART = String.raw`(?:(?:first|given|last|family|middle|maiden|birth) names?(?: and (?:middle )?initials?)?|surname|forenames?)`;
const LABEL = String.raw`(?:${NAME_PART}|(?:full |client |patient |employee |customer |member |tenant |landlord |applicant |account |contact |student |your |policy ?holder(?:'s)? )?name|patient|employee|tenant|landlord|account holder|signed(?: by)?|signature|client|applicant|claimant|respondent|defendant|witness|beneficiary|policy ?holder|customer|attn|attention|prepared for|next of kin|emergency contact|guarantor|borrower|recipient|payee|spouse|guardian|employer contact|referred by|consultant|insured|driver|student|pupil|tenant\(s\)|occupier|(?:prepared|reviewed|approved|authori(?:s|z)ed|completed|witnessed|countersigned) by|attendees|present|(?:ship|deliver|bill|invoice) to|card ?holder|passenger|travell?er|signatory|dependa[nt]t|executor|complainant|interviewee|deceased)`;
/** A label and its value; whose field it is may stand before the label ("Mother's maiden name"). */
const LABEL_AT = new RegExp(String.raw`[ ]*(?:[a-z]+['\u2019]s )?${LABEL}[ ]*(?::|-|\t)[ \t]*`, 'iy');

/** The labels that open a cell of the line, at its start or after a cell break: tried only there, since labels stand nowhere else. */
function labelsAt(text: string): RegExpExecArray[] {
  const out: RegExpExecArray[] = [];
  for (let at = 0; at >= 0; ) {
    LABEL_AT.lastIndex = at;
    const m = LABEL_AT.exec(text);
    if (m) out.push(m);
    const tab = text.indexOf('\t', at);
    at = tab < 0 ? -1 : tab + 1;
  }
  return out;
}
const LABEL_ONLY = new RegExp(String.raw`^${LABEL}[ ]*:?$`, 'i');
const NAME_PART_ONLY = new RegExp(String.raw`^${NAME_PART}[ ]*:?$`, 'i');
/** Whether a cell is a label alone, as forms print them (box code, owner and hints aside). */
const isLabelOnly = (text: string) => LABEL_ONLY.test(labelCore(text));
/** A person's role just before their full name: "our agent Priya Natarajan", "your solicitor Ann Lee". */
const ROLE =
  /\b(?:agent|adviser|advisor|solicitor|barrister|caseworker|case worker|colleague|nurse|doctor|surgeon|consultant|manager|officer|tenant|landlord|client|patient|employee|partner|wife|husband|son|daughter|mother|father|brother|sister|witness|applicant|claimant|executor|director|secretary|teacher|supervisor|contact|representative|engineer|inspector|midwife|therapist|social worker|carer) /g;
const SIGN_OFF = /^(?:yours (?:sincerely|faithfully|truly)|kind(?:est)? regards|best regards|warm regards|regards|best wishes|many thanks|with thanks|sincerely|respectfully)[,.!]?$/i;
/** Words of job titles, which follow a name after a comma. */
const JOB_WORD = new Set(
  'manager director partner officer assistant secretary clerk solicitor barrister consultant adviser advisor executive head lead senior junior chief president chair chairman chairwoman treasurer engineer analyst accountant nurse doctor surgeon associate administrator coordinator supervisor specialist representative agent team'.split(' '),
);
/** Words of a form field's label, which no one's name holds. */
const FIELD_WORD = /\b(?:name|names|address|date|number|code|birth|signature|telephone|email)\b|['\u2019]s\b/i;

/** The patterns that take the words of a name, made for one set of letters. */
function namePatterns(up: string, low: string) {
  // One word of a name: capitalised or in capitals, with apostrophes and hyphens (O'Neill, Al-Sayed), or an initial.
  const word = String.raw`(?:${up}${low}*['\u2019-]?${up}?${low}+(?:-${up}${low}+)?|${up}['\u2019]?${up}+(?:-${up}+)?|${up}\.?)`;
  // A run of name words parted by single spaces, never by a cell break.
  const run = String.raw`${word}(?: (?:${PARTICLE} )?${word}){0,4}`;
  return {
    /** The value after a label, in its own case: a label is found however it is set, a name keeps its capitals. */
    valueAt: new RegExp(String.raw`(?:${ANY_TITLE} )?(${run})`, 'y'),
    /** After a label, a surname in capitals before the given names: "SMITH, John". */
    surnameFirst: new RegExp(String.raw`(${up}{2,}(?:[-'\u2019]${up}+)?, (?:${ANY_TITLE} )?${run})`, 'y'),
    /** The next name of a list after a label: "Sarah Connolly, Ravi Shankar and Tom Baker". */
    listNext: new RegExp(String.raw`(?:, ?| and | & |; ?)(?:${TITLE} )?(${run})`, 'y'),
    salutation: new RegExp(String.raw`\bDear (?:${TITLE} )?(${run})`, 'g'),
    titled: new RegExp(String.raw`\b${TITLE} (${run})`, 'g'),
    afterRole: new RegExp(String.raw`^(?:${TITLE} )?(${run})`),
    nameCell: new RegExp(String.raw`^(?:${TITLE} )?(${run})$`),
    capitalisedRun: new RegExp(run, 'g'),
    initial: new RegExp(String.raw`^${up}\.?$`),
  };
}
type NamePatterns = ReturnType<typeof namePatterns>;

const ASCII_PATTERNS = namePatterns('[A-Z]', '[a-z]');
/**
 * The Latin alphabets' letters (Latin-1 and Extended-A, whose letters are taken in either case), for
 * names such as Amélie, Łukasz or Ní Bhriain. Their classes are slower to scan with, so plain ASCII text
 * keeps the ASCII patterns, which find the same there.
 */
const LATIN_PATTERNS = namePatterns(String.raw`[A-Z\u00C0-\u00D6\u00D8-\u00DE\u0100-\u017F]`, String.raw`[a-z\u00DF-\u00F6\u00F8-\u00FF\u0100-\u017F]`);
const patternsFor = (text: string): NamePatterns => (/[^\x00-\x7f]/.test(text) ? LATIN_PATTERNS : ASCII_PATTERNS);

/** Words a salutation or a title may lead to that are no one's name. */
const NOT_A_NAME = new Set(
  'sir madam sirs customer customers colleague colleagues member members all team friend friends parent parents client clients applicant applicants resident residents occupier occupiers manager editor valued account holder the a an to of and or for in on at by with from'.split(' '),
);
/** Words that end streets, buildings, companies, products and headings: a run ending in one is no name. */
const NOT_A_SURNAME = new Set(
  (
    'street st road rd avenue ave lane ln close drive dr way court ct place pl square sq park gardens grove crescent terrace hill row walk mews wharf quay ' +
    'station harbour harbor house hall centre center hospital clinic surgery practice school college university academy church cathedral line airport bridge ' +
    'bank building society ltd limited plc llp llc inc corp corporation co company group holdings trust council services service solutions partners associates ' +
    'foundation fund insurance energy power water gas telecom mobile stores store shop market prime period account accounts statement summary balance payment payments ' +
    'total date number reference invoice details policy plan scheme card credit debit loan mortgage savings current interest rate fee fees charges report review notice ' +
    'letter form section schedule appendix page pages tax return benefit benefits allowance pension office department ministry agency authority board committee ' +
    'hotel restaurant cafe pharmacy club studio studios media news times post press project programme program system systems software app street ' +
    'traders supplies industries enterprises logistics distribution wholesale retail consulting technologies labs works audit'
  ).split(' '),
);
const TRAILING_COMPANY = /^[ ]*(?:&|and )?[ ]*(?:ltd|limited|plc|llp|llc|inc|co\b|company|group|holdings|bank|solicitors|associates|partners|stores|street|road|lane|avenue)/i;

const words = (run: string) => run.split(' ').filter(Boolean);
const isInitial = (word: string) => LATIN_PATTERNS.initial.test(word);

/** Whether a run found by a cue can be a name: one word at least that is no initial, none a non-name. */
function cueRunIsName(run: string): boolean {
  const list = words(run);
  if (list.every(isInitial)) return false;
  // An initial "A" is no article.
  if (list.some((w) => !isInitial(w) && NOT_A_NAME.has(w.toLowerCase()))) return false;
  return !NOT_A_SURNAME.has(list[list.length - 1].toLowerCase());
}

/** The run trimmed of trailing words that are no part of a name (a heading word after it, "DOB"). */
function trimRun(run: string): string {
  const list = words(run);
  while (list.length > 1 && (NOT_A_SURNAME.has(list[list.length - 1].toLowerCase()) || /^(?:DOB|NI|NHS|ID|SSN|REF)$/.test(list[list.length - 1]))) list.pop();
  return list.join(' ');
}

export class NameFinder {
  constructor(private readonly lexicon: NameLexicon) {}

  /** Every person's name on the page's lines. */
  find(lines: readonly PageLine[]): PersonalMatch[] {
    const out: PersonalMatch[] = [];
    const push = (l: number, start: number, run: string) => {
      const end = start + run.length;
      if (run.length === 0 || out.some((m) => m.line === l && m.start < end && start < m.end)) return;
      out.push({ kind: 'name', line: l, start, end, preview: personalPreview('name', run) });
    };
    const fromGroup = (l: number, m: RegExpMatchArray, accept: (run: string) => boolean) => {
      const run = trimRun(m[1]);
      // One word left of a run that ended in a company's or a street's word ("Northwind Traders") was part of that name.
      if (run !== m[1] && words(run).length === 1 && !this.lexicon.isGivenName(run)) return;
      if (!accept(run)) return;
      push(l, (m.index ?? 0) + m[0].lastIndexOf(m[1]), run);
    };
    lines.forEach((line, l) => {
      for (const label of labelsAt(line.text)) this.afterLabel(line.text, label, l, push, fromGroup);
      const p = patternsFor(line.text);
      for (const m of line.text.matchAll(p.salutation)) fromGroup(l, m, cueRunIsName);
      for (const m of line.text.matchAll(p.titled)) fromGroup(l, m, cueRunIsName);
      for (const m of line.text.matchAll(ROLE)) this.afterRole(line.text, (m.index ?? 0) + m[0].length, l, push);
      this.labelAbove(lines, l, push);
      this.signature(lines, l, push);
      this.column(lines, l, push);
      for (const m of line.text.matchAll(p.capitalisedRun)) this.knownName(line.text, m, l, push);
    });
    return out.sort((a, b) => a.line - b.line || a.start - b.start);
  }

  /** The name (or the names of a list) right after a label. */
  private afterLabel(
    text: string,
    label: RegExpMatchArray,
    l: number,
    push: (l: number, start: number, run: string) => void,
    fromGroup: (l: number, m: RegExpMatchArray, accept: (run: string) => boolean) => void,
  ): void {
    const end = (label.index ?? 0) + label[0].length;
    const p = patternsFor(text);
    p.surnameFirst.lastIndex = end;
    const surnameFirst = p.surnameFirst.exec(text);
    if (surnameFirst && cueRunIsName(surnameFirst[1].replace(',', ''))) {
      push(l, end, surnameFirst[1]);
      return;
    }
    p.valueAt.lastIndex = end;
    const value = p.valueAt.exec(text);
    if (!value) return;
    // A label's value in the next cell must look like a name by itself: a header row ("Name", "Grade") does not.
    // That cell may hold the next field's label instead ("Last name", "Address").
    const inNextCell = /\t/.test(label[0]);
    fromGroup(l, value, (run) => cueRunIsName(run) && (!inNextCell || (this.looksLikeName(run) && !FIELD_WORD.test(run))));
    this.listAfter(text, (value.index ?? 0) + value[0].length, l, push);
  }

  /**
   * The further names of a list after a label's first one. Each is led by a known given name, ends in
   * a known surname, or is a full name holding no word of a job title, so the title after a comma
   * ("Anil Kapoor, Senior Partner") is not taken.
   */
  private listAfter(text: string, at: number, l: number, push: (l: number, start: number, run: string) => void): void {
    const listNext = patternsFor(text).listNext;
    for (let from = at; ; ) {
      listNext.lastIndex = from;
      const m = listNext.exec(text);
      if (!m) return;
      const run = trimRun(m[1]);
      const list = words(run);
      const known = this.lexicon.isGivenName(list[0]) || (list.length >= 2 && this.lexicon.isSurname(list[list.length - 1]));
      const full = list.filter((w) => !isInitial(w)).length >= 2 && !list.some((w) => JOB_WORD.has(w.toLowerCase()));
      if (!(known || full) || !cueRunIsName(run) || FIELD_WORD.test(run)) return;
      push(l, m.index + m[0].lastIndexOf(m[1]), run);
      from = m.index + m[0].length;
    }
  }

  /** A full name (two words at least) right after a role word. */
  private afterRole(text: string, at: number, l: number, push: (l: number, start: number, run: string) => void): void {
    const m = patternsFor(text).afterRole.exec(text.slice(at));
    if (!m) return;
    const run = trimRun(m[1]);
    if (words(run).filter((w) => !isInitial(w)).length >= 2 && cueRunIsName(run)) push(l, at + m[0].lastIndexOf(m[1]), run);
  }

  /** Two words or more that are not all initials, an initial and a word ("T Okonkwo-Blake"), or a known given name. */
  private looksLikeName(run: string): boolean {
    const list = words(run);
    const full = list.filter((w) => !isInitial(w)).length;
    return full >= 2 || (full === 1 && list.length >= 2 && isInitial(list[0])) || this.lexicon.isGivenName(list[0]);
  }

  /** A run led by a known given name, or an initial and a known surname, that ends in a surname-like word. */
  private knownName(text: string, m: RegExpMatchArray, l: number, push: (l: number, start: number, run: string) => void): void {
    const list = words(m[0]);
    const start = m.index ?? 0;
    // Look for the name inside the run: it may follow other capitalised words ("Paid to John Smith").
    for (let i = 0; i < list.length - 1; i += 1) {
      const first = list[i];
      const given = this.lexicon.isGivenName(first) && !this.lexicon.isOtherProperNoun(first);
      const initialled = isInitial(first) && this.lexicon.isSurname(list[i + 1].replace(/\.$/, ''));
      if (!given && !initialled) continue;
      let j = i + 1;
      while (j + 1 < list.length && j - i < 3 && !NOT_A_SURNAME.has(list[j + 1].toLowerCase())) j += 1;
      const last = list[j];
      if (isInitial(last) || NOT_A_SURNAME.has(last.toLowerCase()) || this.lexicon.isOtherProperNoun(last)) continue;
      const run = list.slice(i, j + 1).join(' ');
      const offset = start + list.slice(0, i).reduce((n, w) => n + w.length + 1, 0);
      if (TRAILING_COMPANY.test(text.slice(offset + run.length))) return;
      push(l, offset, run);
      return;
    }
  }

  /** A label alone at the end of a line, its name at the start of the next line under it. */
  private labelAbove(lines: readonly PageLine[], l: number, push: (l: number, start: number, run: string) => void): void {
    const line = lines[l];
    const last = line.cells[line.cells.length - 1];
    const label = line.text.slice(last.start, last.end).trim();
    if (!isLabelOnly(label)) return;
    const next = lines[l + 1];
    if (!next || next.top - line.bottom > (line.bottom - line.top) * 1.5) return;
    const cell = next.cells.find((c) => c.left < last.right && c.right > last.left - (line.bottom - line.top) * 2);
    if (cell) this.nameCell(next, l + 1, cell, push, NAME_PART_ONLY.test(labelCore(label)));
  }

  /** Under a sign-off, the first line that is only a name (a signature's space may lie between). */
  private signature(lines: readonly PageLine[], l: number, push: (l: number, start: number, run: string) => void): void {
    const line = lines[l];
    if (!SIGN_OFF.test(line.text.trim())) return;
    const height = line.bottom - line.top;
    for (let k = l + 1; k < lines.length && k <= l + 3 && lines[k].top - line.bottom < height * 8; k += 1) {
      const cell = lines[k].cells[0];
      if (this.nameCell(lines[k], k, cell, push)) return;
    }
  }

  /** Cells under a heading that names people ("Name", "Employee", "Account holder"). */
  private column(lines: readonly PageLine[], l: number, push: (l: number, start: number, run: string) => void): void {
    const line = lines[l];
    for (const cell of line.cells) {
      const text = line.text.slice(cell.start, cell.end).trim();
      if (!patternsFor(text).nameCell.test(text) || isLabelOnly(text)) continue;
      const heading = columnHeading(lines, l, cell, isLabelOnly, (t) => patternsFor(t).nameCell.test(t) || t === '');
      if (heading !== undefined) this.nameCell(line, l, cell, push, NAME_PART_ONLY.test(labelCore(heading)));
    }
  }

  /**
   * Pushes the cell's text as a name when the whole cell is one; says whether it was. Under a label
   * for one part of a name, one word is enough.
   */
  private nameCell(line: PageLine, l: number, cell: { start: number; end: number }, push: (l: number, start: number, run: string) => void, namePart = false): boolean {
    const raw = line.text.slice(cell.start, cell.end);
    const text = raw.trim();
    const m = patternsFor(text).nameCell.exec(text);
    if (!m || words(m[1]).length > 5 || !cueRunIsName(m[1])) return false;
    if (!namePart && !this.looksLikeName(m[1])) return false;
    if (namePart && words(m[1]).every(isInitial)) return false;
    push(l, cell.start + raw.indexOf(text) + m[0].lastIndexOf(m[1]), m[1]);
    return true;
  }
}
