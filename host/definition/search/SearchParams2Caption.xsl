<?xml version="1.0" encoding="UTF-8"?>
<!-- An order as a readable line, for any market ($fields: the market's table of conditions): each
     condition that holds a value, by the table's caption, joined by "; ". -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:exsl="http://exslt.org/common" extension-element-prefixes="exsl">
  <xsl:output method="text" encoding="UTF-8"/>
  <xsl:variable name="fields" select="/.."/>

  <xsl:template match="/params">
    <xsl:variable name="parts">
      <xsl:call-template name="placement"/>
      <xsl:call-template name="placement-list"/>
      <xsl:apply-templates select="$fields/field" mode="caption">
        <xsl:with-param name="order" select="."/>
      </xsl:apply-templates>
    </xsl:variable>
    <xsl:for-each select="exsl:node-set($parts)/part[normalize-space() != '']">
      <xsl:if test="position() > 1">; </xsl:if>
      <xsl:value-of select="normalize-space()"/>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="bounds">
    <xsl:param name="min"/>
    <xsl:param name="max"/>
    <xsl:if test="$min != ''"> от <xsl:value-of select="$min"/></xsl:if>
    <xsl:if test="$max != ''"> до <xsl:value-of select="$max"/></xsl:if>
  </xsl:template>

  <!-- A bound of a range: its own element "<name>_min" or "_max", else "<name>-min" or "-max" as a
       page that opens another for one of its adverts writes it. -->
  <xsl:template name="bound-text">
    <xsl:param name="order"/>
    <xsl:param name="name"/>
    <xsl:param name="end"/>
    <xsl:variable name="own" select="normalize-space($order/*[local-name() = concat($name, '_', $end)])"/>
    <xsl:choose>
      <xsl:when test="$own != ''"><xsl:value-of select="$own"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="normalize-space($order/*[local-name() = concat($name, '-', $end)])"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="field[@kind = 'int-range' or @kind = 'decimal-range' or @kind = 'price']" mode="caption">
    <xsl:param name="order"/>
    <xsl:variable name="min">
      <xsl:call-template name="bound-text">
        <xsl:with-param name="order" select="$order"/><xsl:with-param name="name" select="@name"/><xsl:with-param name="end">min</xsl:with-param>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="max">
      <xsl:call-template name="bound-text">
        <xsl:with-param name="order" select="$order"/><xsl:with-param name="name" select="@name"/><xsl:with-param name="end">max</xsl:with-param>
      </xsl:call-template>
    </xsl:variable>
    <xsl:if test="$min != '' or $max != ''">
      <part>
        <xsl:value-of select="@caption"/>
        <xsl:if test="@kind = 'price'">
          <xsl:choose>
            <xsl:when test="$order/@prc-in-thousand = 'true' or $order/@prc-in-thousand = '1'">, тыс. </xsl:when>
            <xsl:otherwise>, </xsl:otherwise>
          </xsl:choose>
          <xsl:value-of select="$order/@prc-unit-caption"/>
        </xsl:if>
        <xsl:call-template name="bounds">
          <xsl:with-param name="min" select="$min"/>
          <xsl:with-param name="max" select="$max"/>
        </xsl:call-template>
      </part>
    </xsl:if>
  </xsl:template>

  <xsl:template match="field[@kind = 'item']" mode="caption">
    <xsl:param name="order"/>
    <xsl:variable name="index" select="number($order/*[local-name() = current()/@name])"/>
    <xsl:variable name="item" select="item[not(@index)][position() = $index + 1][$index > 0] | item[@index = $index]"/>
    <xsl:if test="$item">
      <part><xsl:value-of select="concat(@caption, ': ', $item/@caption)"/></part>
    </xsl:if>
  </xsl:template>

  <xsl:template match="field[@kind = 'check-list']" mode="caption">
    <xsl:param name="order"/>
    <xsl:variable name="ids" select="translate($order/*[local-name() = current()/@name], ' ', '')"/>
    <xsl:variable name="chosen" select="item[contains(concat(',', $ids, ','), concat(',', @id, ','))]"/>
    <xsl:if test="$chosen">
      <part>
        <xsl:value-of select="@caption"/>
        <xsl:text>: </xsl:text>
        <xsl:for-each select="$chosen">
          <xsl:if test="position() > 1">, </xsl:if>
          <xsl:value-of select="@caption"/>
        </xsl:for-each>
      </part>
    </xsl:if>
  </xsl:template>

  <xsl:template match="field[@kind = 'flag' or @kind = 'since' or @kind = 'null-meets']" mode="caption">
    <xsl:param name="order"/>
    <xsl:variable name="value" select="$order/*[local-name() = current()/@name]"/>
    <xsl:if test="$value = '1' or $value = 'true'"><part><xsl:value-of select="@caption"/></part></xsl:if>
  </xsl:template>

  <xsl:template match="field[@kind = 'text']" mode="caption">
    <xsl:param name="order"/>
    <xsl:variable name="value" select="normalize-space(translate($order/*[local-name() = current()/@name], '&#10;&#13;', ',,'))"/>
    <xsl:if test="translate($value, ', ', '') != ''">
      <part><xsl:value-of select="concat(@caption, ': ', $value)"/></part>
    </xsl:if>
  </xsl:template>

  <xsl:template match="field" mode="caption"/>

  <xsl:template name="placement">
    <xsl:if test="$fields/placement">
      <xsl:for-each select="placement/metro/@caption | placement/metro/street/@caption | placement/submoscow/@caption
                            | placement/road[$fields/placement/@road]/@caption
                            | placement/road[$fields/placement/@road]/rgn/@caption">
        <xsl:if test="normalize-space() != ''"><part><xsl:value-of select="."/></part></xsl:if>
      </xsl:for-each>
    </xsl:if>
  </xsl:template>

  <xsl:template name="placement-list">
    <xsl:if test="$fields/placement-list">
      <xsl:for-each select="placement-list/placement/@caption">
        <xsl:if test="normalize-space() != ''"><part><xsl:value-of select="."/></part></xsl:if>
      </xsl:for-each>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
