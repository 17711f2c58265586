\version "2.24.0"
% Game track 5, "前世の記憶" (music/track07.ogg): the strategic map at war; long-breathed and
% thoughtful, to be heard for hours without tiring, so it stays quiet and moves slowly.
% A minor (Dorian colour), 4/4, crotchet = 63. French horn, flute, piano, slow strings, contrabass.
% Form: intro (strings and piano, from silence) – A (horn) – A2 (strings and flute) – B (piano)
% – A (horn, flute above) – coda back to the opening's A minor and G.

global = { \key a \minor \time 4/4 \tempo 4 = 63 \partial 4 r4 }

theme = \relative c' {
  e1 | d2 c4 d | e2 g | a1 | g2 e | d2 c4 b | c2 d | e1 |
}
themeChords = \chordmode { a1:m g1 c1 f1 c1 g1 f1 a1:m }
themePiano = {
  r2 e''4 a' | r2 d''4 g' | r2 e''4 c'' | r2 c''4 f' |
  r2 e''4 c'' | r2 d''4 g' | r2 c''4 f' | r2 e''4 a' |
}

horn = {
  R1*2
  <>\mp \theme
  R1*16
  <>\mf \theme
  R1 | r2 r4 r4 | r2.
}

flute = \relative c''' {
  R1*2
  R1*8
  a2\p g4 e | g2. a4 | e1 | d2 e | c2 d4 e | d2 c | b2 a | b1 |
  R1*8
  c1\p | b | g | a | g | b2 a | a1 | c1 |
  R1*2 | r2.
}

piano = {
  r2 e''4\p a' | r2 d''4 g' |
  \themePiano
  R1*8
  r4 e''4\mp d'' c'' | b'2 a' | r4 c'' b' a' | g'1 | r4 a' b' c'' | d''2 e'' | c''2 b' | a'1 |
  \themePiano
  r2 e''4\pp a' | r2 d''4 g' | r2.
}

strings = {
  \chordmode { a1:m\pp g1 }
  <>\p \themeChords
  \chordmode { f1\mp c1 a1:m g1 f1 d1:m e1:m e1 }
  \chordmode { a1:m\p g1 a1:m e1:m f1 g1 f1 a1:m }
  <>\p \themeChords
  \chordmode { a1:m\pp g1 } r2.
}

contrabass = \relative c {
  a1\pp | g |
  a1 | g | c | f, | c' | g | f | a |
  f1 | c' | a | g | f | d | e | e |
  a1 | g | a | e | f | g | f | a |
  a1 | g | c | f, | c' | g | f | a |
  a1 | g | r2.
}

\score {
  <<
    \new Staff \with { midiInstrument = "french horn" } { \global \horn }
    \new Staff \with { midiInstrument = "flute" midiMaximumVolume = #0.7 } { \global \flute }
    \new Staff \with { midiInstrument = "acoustic grand" midiMaximumVolume = #0.6 } { \global \piano }
    \new Staff \with { midiInstrument = "string ensemble 2" midiMaximumVolume = #0.55 } { \global \strings }
    \new Staff \with { midiInstrument = "contrabass" midiMaximumVolume = #0.6 } { \clef bass \global \contrabass }
  >>
  \midi { }
}
